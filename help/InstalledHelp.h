#pragma once

#include <memory>

#include "app/ProgramHelp.h"
#include "help/HelpRequests.h"

class F1Handling;
class TApplication;

// Help as one application object has it: requests for its help file from its
// main window to its help engine, the F1 filter on the Qt application for as
// long as this lives, and the context help of the help-kind button.
class InstalledHelp : public ProgramHelp {
public:
    explicit InstalledHelp(TApplication& application);
    ~InstalledHelp() override;
    InstalledHelp(const InstalledHelp&) = delete;
    InstalledHelp& operator=(const InstalledHelp&) = delete;

    const HelpRequests& Requests() const { return requests_; }

    void Contents() override;
    void Search() override;
    void ContextHelpFrom(QObject* control) override;

private:
    HelpRequests requests_;
    std::unique_ptr<F1Handling> f1_;
};

// Puts help in place on the application object, replacing any put there
// before.
void InstallHelp(TApplication& application);
