#include "QtMessageBox.h"

#include <QMessageBox>

namespace {
constexpr int kIdOk = 1;
}

int QtMessageBox::MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    const bool systemModal = (flags & MB_SYSTEMMODAL) != 0 || owner == nullptr;
    QMessageBox box(systemModal ? nullptr : owner);
    box.setObjectName("MessageBox");
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(systemModal ? Qt::ApplicationModal : Qt::WindowModal);
    box.exec();
    return kIdOk;
}
