#pragma once

#include <QString>

class QWidget;

constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_ICONHAND = 0x0010;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;

// A message box: the text shown exactly as given (plain text), the caption, the
// stop icon and one OK button. Runs its own event loop until dismissed.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) = 0;
};
