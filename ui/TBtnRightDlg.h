#pragma once

#include <array>

#include "app/ApplicationForm.h"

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

#include "ui/TBtnRightDlgBinding.h"

private:
    void Loaded() override;
    // Field k (1 to 5) belongs to alarm slot k.
    std::array<TEdit*, 5> Fields() const {
        return {ui.Edit1, ui.Edit2, ui.Edit3, ui.Edit4, ui.Edit5};
    }
};

extern TBtnRightDlg* BtnRightDlg;
