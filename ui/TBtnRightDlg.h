#pragma once

#include <array>

#include "ApplicationForm.h"

class TBitBtn;
class TBevel;
class TButton;
class TEdit;
class TLabel;

// The alarm settings dialog: five fields, one per alarm slot, and the buttons
// OK (accept), Cancel, Help and Clear All. Modeless; created hidden at
// start-up and only shown and hidden afterwards, so the fields keep what was
// typed between showings.
class TBtnRightDlg : public TApplicationForm {
    Q_OBJECT
public:
    explicit TBtnRightDlg(QWidget* parent = nullptr);
    ~TBtnRightDlg() override;

    static constexpr const char* LayoutResource = ":/layouts/BtnRightDlg.json";

    TBitBtn* OKBtn = nullptr;
    TBitBtn* CancelBtn = nullptr;
    TBitBtn* HelpBtn = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TButton* Button1 = nullptr;

    void FormCreate(QObject* sender);
    void OKBtnClick(QObject* sender);
    void CancelBtnClick(QObject* sender);
    void Button1Click(QObject* sender);

private:
    void Loaded() override;
    // Field k (1 to 5) belongs to alarm slot k.
    std::array<TEdit*, 5> Fields() const { return {Edit1, Edit2, Edit3, Edit4, Edit5}; }
};

extern TBtnRightDlg* BtnRightDlg;
