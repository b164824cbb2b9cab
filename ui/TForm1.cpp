/*
 * Shows the time of day in a label and drives the alarms from the same tick. Each timer event
 * takes one clock reading, writes it to the label, tells the observer, then runs the alarm check,
 * which gets this form as its ringer.
 */
#include "ui/TForm1.h"

#include <QMenuBar>

#include "app/Application.h"
#include "core/TimeText.h"
#include "platform/components/TLabel.h"
#include "platform/components/TMainMenu.h"
#include "platform/components/TMenuItem.h"
#include "platform/components/TTimer.h"
#include "platform/services/ISound.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TApplicationForm(parent) {}

TForm1::~TForm1() {
    // Clears the global only if it still points here, so destroying another instance leaves it
    // intact.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Loaded() {
    // The base is private, so the cast must happen here; make_unique could not convert the form
    // itself.
    alarmCheck_ =
        std::make_unique<AlarmCheck>(Owner()->GetServices().clock, static_cast<IAlarmRinger&>(*this));
}

void TForm1::WriteClockText() {
    const IClock& clock = Owner()->GetServices().clock;
    const TimeSettings& settings = Owner()->GetTimeSettings();
    // One reading supplies both the shown time and the epoch second, so they cannot straddle a
    // tick.
    const ClockReading reading = clock.Now();
    ui.Label1->SetCaption(QString::fromStdString(FormatTimeOfDay(reading.Local, settings)));
    if (tickObserver_)
        tickObserver_(*this, ui.Label1->Caption());
    // Null until Loaded has run.
    if (alarmCheck_)
        alarmCheck_->Run(ui.Label1->Caption().toStdString(), reading.EpochSecond, settings);
}

void TForm1::FormCreate(QObject*) {
    Owner()->SetHelpFileName("WEKKARY.HLP");
    const IClock& clock = Owner()->GetServices().clock;
    // Fills the label without notifying the observer or checking alarms.
    ui.Label1->SetCaption(
        QString::fromStdString(FormatTimeOfDay(CurrentTimeOfDay(clock), Owner()->GetTimeSettings())));
}

void TForm1::Timer1Timer(QObject*) {
    WriteClockText();
}

void TForm1::Exit1Click(QObject*) {
    if (Form1)
        Form1->Close();
}

void TForm1::SetAlarms1Click(QObject*) {
    if (BtnRightDlg)
        BtnRightDlg->Show();
}

void TForm1::About1Click(QObject*) {
    if (AboutBox)
        AboutBox->Show();
}

void TForm1::Contents1Click(QObject*) {
    if (ProgramHelp* help = Owner()->Help())
        help->Contents();
}

void TForm1::Search1Click(QObject*) {
    if (ProgramHelp* help = Owner()->Help())
        help->Search();
}

void TForm1::RestoreClockWindow() {
    SetWindowState(TWindowState::wsNormal);
}

void TForm1::MessageBeep(unsigned level) {
    Owner()->GetServices().sound.MessageBeep(level);
}
