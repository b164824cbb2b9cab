/*
 * Prints each message box to stderr, then passes the unchanged arguments to the wrapped box and
 * returns its result.
 */
#include "platform/services/EchoingMessageBox.h"

#include <cstdio>

int EchoingMessageBox::MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                  unsigned flags) {
    QString escaped = text;
    // Backslashes are doubled first, or those added for line feeds would be doubled too.
    escaped.replace("\\", "\\\\").replace("\n", "\\n");
    std::fprintf(stderr, "box %u %s|%s\n", flags, caption.toUtf8().constData(), escaped.toUtf8().constData());
    std::fflush(stderr);
    return inner_.MessageBox(owner, text, caption, flags);
}
