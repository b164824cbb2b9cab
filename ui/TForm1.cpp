#include "TForm1.h"

#include <QMenuBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "HelpRequests.h"
#include "ISound.h"
#include "TAboutBox.h"
#include "TBtnRightDlg.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TTimer.h"
#include "TimeText.h"

TForm1* Form1 = nullptr;

namespace {

// Test hook: with WEKKARY_TEST_PRINT_TICKS=1 every tick prints the label's
// text and the wall-clock milliseconds it was written at to stderr.
bool PrintTicks() {
    static const bool enabled = [] {
        const char* value = std::getenv("WEKKARY_TEST_PRINT_TICKS");
        return value && value[0] == '1';
    }();
    return enabled;
}

void PrintTick(const TForm1& form, const QString& text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const QPoint client = form.ClientArea()->mapToGlobal(QPoint(0, 0));
    std::fprintf(stderr, "tick %lld %s|client %d %d %d %d\n", static_cast<long long>(ms),
                 text.toUtf8().constData(), client.x(), client.y(), form.ClientArea()->width(),
                 form.ClientArea()->height());
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Loaded() {
    alarmCheck_ = std::make_unique<AlarmCheck>(*Owner()->GetServices().clock, static_cast<IAlarmRinger&>(*this));
}

void TForm1::WriteClockText() {
    const IClock& clock = *Owner()->GetServices().clock;
    const ClockReading reading = clock.Now();
    Label1->SetCaption(QString::fromStdString(FormatTimeOfDay(reading.Local)));
    if (PrintTicks())
        PrintTick(*this, Label1->Caption());
    if (alarmCheck_)
        alarmCheck_->Run(Label1->Caption().toStdString(), reading.EpochSecond);
}

void TForm1::FormCreate(QObject*) {
    Owner()->SetHelpFileName("WEKKARY.HLP");
    const IClock& clock = *Owner()->GetServices().clock;
    Label1->SetCaption(QString::fromStdString(FormatTimeOfDay(CurrentTimeOfDay(clock))));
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

void TForm1::Contents1Click(QObject*) { HelpContents(); }

void TForm1::Search1Click(QObject*) { HelpSearch(); }

void TForm1::RestoreClockWindow() {
    if (Form1)
        Form1->SetWindowState(TWindowState::wsNormal);
}

void TForm1::MessageBeep(unsigned level) {
    if (ISound* sound = Owner()->GetServices().sound)
        sound->MessageBeep(level);
}
