#include "ui/TAboutBox.h"

#include "app/Application.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TImage.h"
#include "platform/components/TLabel.h"
#include "platform/components/TPanel.h"
#include "platform/windowing/DialogKeyFilter.h"
#include "platform/windowing/FocusMemoryFilter.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : TApplicationForm(parent) {}

TAboutBox::~TAboutBox() {
    if (AboutBox == this)
        AboutBox = nullptr;
}

QString TAboutBox::CopyrightNotice() {
    return QStringLiteral("Copyright \u00A9 2026 Quenfold Software");
}

void TAboutBox::Loaded() {
    // A screen reader names the program's icon as the program is named under it.
    if (TApplication* application = Owner())
        ui.ProgramIcon->setAccessibleName(QString::fromStdString(application->Title()));

    // Enter presses the default OK button wherever the focus is; there is no
    // cancel button, so Esc does nothing. An Alt+letter goes to the clock
    // window's menu, as in every window without a menu of its own.
    TApplication* application = Owner();
    DialogKeyFilter::Install(
        *this, [application]() -> QWidget* { return application ? application->MainForm() : nullptr; });
    // The OK button has the focus whenever the box is active.
    FocusMemoryFilter::Install(*this, [this]() -> QWidget* { return ui.OKButton; });
}

void TAboutBox::FormCreate(QObject*) {
    ui.Copyright->SetCaption(CopyrightNotice());
}

void TAboutBox::OKButtonClick(QObject*) {
    Close();
}
