#pragma once

// Input and waiting for widget tests, without the Qt Test module: key and
// mouse events are sent straight to a widget, as the window system would
// deliver them to the focused or clicked control.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <functional>

namespace qt_input {

// Processes events until done() holds or ms milliseconds have passed.
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

inline void Wait(int ms) {
    WaitFor([] { return false; }, ms);
}

// Shows, raises and activates a window; true once it is the active window.
inline bool Activate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return WaitFor([&] { return QApplication::activeWindow() == &window; });
}

// The text a key produces, as the window system gives it: letters follow
// Shift; Ctrl gives none.
inline QString KeyText(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier)
        return {};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(key);
        return (modifiers & Qt::ShiftModifier) ? QString(letter) : QString(letter.toLower());
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space || key == Qt::Key_Minus ||
        key == Qt::Key_Colon)
        return QString(QChar(key));
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (key == Qt::Key_Escape)
        return QString(QChar(0x1B));
    return {};
}

// Press and release of one key at the widget (the focused control).
inline void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!widget)
        return;
    QPointer<QWidget> target(widget);
    const QString text = KeyText(key, modifiers);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Types a text into the focused control, one character at a time.
inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Mouse press and release with the left button at a point of the widget
// (its centre by default).
inline void Click(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    if (!widget)
        return;
    QPointer<QWidget> target(widget);
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    // The window system's press gives the focus to a control that takes it on a click.
    if (widget->focusPolicy() & Qt::ClickFocus)
        widget->setFocus(Qt::MouseFocusReason);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (!target)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace qt_input
