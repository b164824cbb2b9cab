/*
 * Returns one factory per window, each asking the application to create the form behind its global
 * pointer.
 */
#include "ui/ProgramForms.h"

#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

std::vector<FormFactory> ProgramForms() {
    return {[](TApplication& app) { app.CreateForm(Form1); },
            [](TApplication& app) { app.CreateForm(AboutBox); },
            [](TApplication& app) { app.CreateForm(BtnRightDlg); }};
}
