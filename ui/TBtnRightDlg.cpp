#include "TBtnRightDlg.h"

TBtnRightDlg* BtnRightDlg = nullptr;

TBtnRightDlg::TBtnRightDlg(QWidget* parent) : TForm(parent) {}
