#include "TBtnRightDlg.h"

#include <string>

#include "AlarmTable.h"
#include "Application.h"
#include "DialogKeyFilter.h"
#include "FocusMemoryFilter.h"
#include "TBevel.h"
#include "TBitBtn.h"
#include "TButton.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TimeText.h"

TBtnRightDlg* BtnRightDlg = nullptr;

TBtnRightDlg::TBtnRightDlg(QWidget* parent) : TApplicationForm(parent) {
    AddHandler("FormCreate", [this](QObject* s) { FormCreate(s); });
    AddHandler("OKBtnClick", [this](QObject* s) { OKBtnClick(s); });
    AddHandler("CancelBtnClick", [this](QObject* s) { CancelBtnClick(s); });
    AddHandler("Button1Click", [this](QObject* s) { Button1Click(s); });
}

TBtnRightDlg::~TBtnRightDlg() {
    if (BtnRightDlg == this)
        BtnRightDlg = nullptr;
}

void TBtnRightDlg::Loaded() {
    OKBtn = &Component<TBitBtn>("OKBtn");
    CancelBtn = &Component<TBitBtn>("CancelBtn");
    HelpBtn = &Component<TBitBtn>("HelpBtn");
    Bevel1 = &Component<TBevel>("Bevel1");
    Label1 = &Component<TLabel>("Label1");
    Label2 = &Component<TLabel>("Label2");
    Label3 = &Component<TLabel>("Label3");
    Label4 = &Component<TLabel>("Label4");
    Label5 = &Component<TLabel>("Label5");
    Edit1 = &Component<TEdit>("Edit1");
    Edit2 = &Component<TEdit>("Edit2");
    Edit3 = &Component<TEdit>("Edit3");
    Edit4 = &Component<TEdit>("Edit4");
    Edit5 = &Component<TEdit>("Edit5");
    Button1 = &Component<TButton>("Button1");

    // Enter, Esc, the mnemonics and the arrows between buttons; an Alt+letter
    // nothing here answers to goes to the clock window's menu.
    TApplication* application = Owner();
    DialogKeyFilter::Install(
        *this, [application]() -> QWidget* { return application ? application->MainForm() : nullptr; });
    FocusMemoryFilter::Install(*this, [this]() -> QWidget* { return OKBtn; });
}

void TBtnRightDlg::FormCreate(QObject*) {
    const auto fields = Fields();
    for (int k = 1; k <= AlarmSlotCount; ++k)
        fields[k - 1]->setText(QString::fromStdString(ReadAlarmSlot(k)));
}

void TBtnRightDlg::OKBtnClick(QObject*) {
    const auto fields = Fields();
    for (int k = 1; k <= AlarmSlotCount; ++k) {
        const std::string typed = fields[k - 1]->text().toStdString();
        const std::string_view text = CutText(typed);
        if (text.empty()) {
            ClearAlarmSlot(k);
            continue;
        }
        // A text that is no time of day ends the handler here: the slots
        // before it stay written, this one and the later ones keep theirs.
        const TimeSettings& settings = Owner()->GetTimeSettings();
        SetAlarmSlot(k, FormatTimeOfDay(ParseTimeOfDay(text, settings), settings));
    }
    Close();
}

void TBtnRightDlg::CancelBtnClick(QObject*) {
    Close();
}

void TBtnRightDlg::Button1Click(QObject*) {
    for (TEdit* field : Fields()) field->clear();
    ClearAllAlarmSlots();
}
