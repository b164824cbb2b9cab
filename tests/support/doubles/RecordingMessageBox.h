#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/services/IMessageBox.h"

// Records every message box asked for and returns OK at once. whileOpen, when
// set, runs in place of the box's own loop (to act while it would be open).
class RecordingMessageBox : public IMessageBox {
public:
    struct Call {
        QPointer<QWidget> owner;
        bool hadOwner = false;
        QString text;
        QString caption;
        unsigned flags = 0;
    };

    int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;

    std::vector<Call> calls;
    std::function<void()> whileOpen;
};
