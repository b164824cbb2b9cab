#pragma once

#include "platform/services/IMessageBox.h"

// Test hook: every message box's flags, caption and text are printed to
// stderr ("box <flags> <caption>|<text>", line feeds as \n) before it opens.
// The program and its help viewer use it under WEKKARY_TEST_PRINT_BOXES=1.
class EchoingMessageBox : public IMessageBox {
public:
    explicit EchoingMessageBox(IMessageBox& inner) : inner_(inner) {}
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;

private:
    IMessageBox& inner_;
};
