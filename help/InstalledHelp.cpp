/*
 * Connects the help requests and the F1 filter to the application object. The file name, main form
 * and minimised state are read through lambdas at each use, so the application must outlive this
 * object.
 */
#include "help/InstalledHelp.h"

#include <QApplication>

#include "app/Application.h"
#include "app/Form.h"
#include "help/F1Handling.h"

InstalledHelp::InstalledHelp(TApplication& application)
    : requests_(
          application.GetServices().help, [&application] { return application.HelpFileName(); },
          [&application]() -> QWidget* { return application.MainForm(); }) {
    // requests_ is declared before f1_ and so is destroyed after the filter that refers to it.
    f1_ = std::make_unique<F1Handling>([&application] { return application.IsMinimised(); }, requests_);
    qApp->installEventFilter(f1_.get());
}

InstalledHelp::~InstalledHelp() {
    // qApp is null once the QApplication is gone, and then no filter list is left to clear.
    if (qApp)
        qApp->removeEventFilter(f1_.get());
}

void InstalledHelp::Contents() {
    requests_.Contents();
}

void InstalledHelp::Search() {
    requests_.Search();
}

void InstalledHelp::ContextHelpFrom(QObject* control) {
    requests_.RequestContextFrom(control);
}

void InstallHelp(TApplication& application) {
    application.SetHelp(std::make_unique<InstalledHelp>(application));
}
