/*
 * Stores the request before running whileOpen, so the callback already finds it in calls.
 */
#include "tests/support/doubles/RecordingMessageBox.h"

int RecordingMessageBox::MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                    unsigned flags) {
    calls.push_back({owner, owner != nullptr, text, caption, flags});
    if (whileOpen)
        whileOpen();
    return 1;
}
