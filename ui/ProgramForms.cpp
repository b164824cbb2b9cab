#include "ProgramForms.h"

#include "TAboutBox.h"
#include "TBtnRightDlg.h"
#include "TForm1.h"

std::vector<FormFactory> ProgramForms() {
    return {[](TApplication& app) { app.CreateForm(Form1); }, [](TApplication& app) { app.CreateForm(AboutBox); },
            [](TApplication& app) { app.CreateForm(BtnRightDlg); }};
}
