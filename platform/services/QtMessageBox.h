#pragma once

#include "IMessageBox.h"

// The system message box on Qt: the text as plain text, the stop icon, one OK
// button, the caption and the owner given. Modal to its owner; with
// MB_SYSTEMMODAL (or no owner) modal to the whole program and owned by no window.
class QtMessageBox : public IMessageBox {
public:
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;
};
