#pragma once

#include <QString>

#include "platform/services/IMessageBox.h"

// The text with a break opportunity (a zero-width space) between the
// characters of every run of more than 40 without a space, so that it can wrap.
QString WrappableText(const QString& text);

// The system message box on Qt: the text as plain text, the stop icon, one OK
// button, the caption and the owner given. Modal to its owner; with
// MB_SYSTEMMODAL (or no owner) modal to the whole program and owned by no window.
//
// A box with no owner of its own is kept above the foreign owner when one is
// set: a window of another process (on X, by its window id), such as the
// program's window a help request came from.
class QtMessageBox : public IMessageBox {
public:
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;

    // The native id of the foreign owner; 0 for none.
    void SetForeignOwner(quint64 window) { foreignOwner_ = window; }

private:
    quint64 foreignOwner_ = 0;
};
