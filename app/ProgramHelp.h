#pragma once

class QObject;

// The program's help as its windows ask for it; the help layer puts one in
// place on the application object.
class ProgramHelp {
public:
    virtual ~ProgramHelp() = default;
    // Help > Contents and Help > Search.
    virtual void Contents() = 0;
    virtual void Search() = 0;
    // Context help from a control (the help-kind bitmap button).
    virtual void ContextHelpFrom(QObject* control) = 0;
};
