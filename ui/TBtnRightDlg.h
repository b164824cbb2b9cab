#pragma once

#include "Form.h"

// The alarm settings dialog: five alarm times typed as text.
class TBtnRightDlg : public TForm {
    Q_OBJECT
public:
    explicit TBtnRightDlg(QWidget* parent = nullptr);

    static constexpr const char* LayoutResource = ":/layouts/BtnRightDlg.json";
};

extern TBtnRightDlg* BtnRightDlg;
