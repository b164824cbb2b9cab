#pragma once

#include <QMargins>

class ComponentRegistry;
class ITimerService;
class QObject;
class TForm;

// What a form asks of the application that holds it: the window bookkeeping,
// the state of the program, and what building its layout needs.
class FormHost {
public:
    virtual ~FormHost() = default;

    // The component kinds the layouts may use, and the system timers.
    virtual const ComponentRegistry& Components() const = 0;
    virtual ITimerService& Timers() const = 0;
    // Context help from a control (the help-kind button).
    virtual void ContextHelp(QObject* control) = 0;

    virtual bool IsMainForm(const TForm* form) const = 0;
    // Ends the program (closing the main window).
    virtual void Terminate() = 0;
    // The program is parked as its icon.
    virtual bool IsMinimised() const = 0;
    // The window system iconified the main window.
    virtual void MainIconified(TForm* main) = 0;

    virtual void FormActivated(TForm* form) = 0;
    // The window to activate when form is hidden; null if none.
    virtual TForm* NextWindowAfterHiding(TForm* form) const = 0;
    // Frame margins of a window already shown, zero before any.
    virtual QMargins KnownFrameMargins() const = 0;

    // The default error display is open; ActivateBox brings it in front.
    virtual bool BoxOpen() const = 0;
    virtual void ActivateBox() const = 0;

protected:
    FormHost() = default;
    FormHost(const FormHost&) = default;
    FormHost& operator=(const FormHost&) = default;
};
