#include "ui/TBtnRightDlg.h"

#include <string>

#include "app/Application.h"
#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "platform/components/TBevel.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "platform/components/TLabel.h"
#include "platform/windowing/DialogKeyFilter.h"
#include "platform/windowing/FocusMemoryFilter.h"

TBtnRightDlg* BtnRightDlg = nullptr;

TBtnRightDlg::TBtnRightDlg(QWidget* parent) : TApplicationForm(parent) {}

TBtnRightDlg::~TBtnRightDlg() {
    if (BtnRightDlg == this)
        BtnRightDlg = nullptr;
}

void TBtnRightDlg::Loaded() {
    // Enter, Esc, the mnemonics and the arrows between buttons; an Alt+letter
    // nothing here answers to goes to the clock window's menu.
    TApplication* application = Owner();
    DialogKeyFilter::Install(
        *this, [application]() -> QWidget* { return application ? application->MainForm() : nullptr; });
    FocusMemoryFilter::Install(*this, [this]() -> QWidget* { return ui.OKBtn; });
}

void TBtnRightDlg::FormCreate(QObject*) {
    const auto fields = Fields();
    for (int k = 1; k <= AlarmSlotCount; ++k)
        fields[static_cast<std::size_t>(k - 1)]->setText(QString::fromStdString(ReadAlarmSlot(k)));
}

void TBtnRightDlg::OKBtnClick(QObject*) {
    const auto fields = Fields();
    for (int k = 1; k <= AlarmSlotCount; ++k) {
        const std::string typed = fields[static_cast<std::size_t>(k - 1)]->text().toStdString();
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
