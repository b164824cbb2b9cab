#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

// Calls back (after the event, from the event loop) whenever the window
// manager changes WM_STATE or _NET_WM_STATE on a widget's X window, also when
// the toolkit's own window state does not change with it (Qt reports a state
// only when it differs from the one the program last set). Nothing happens
// when the program does not run on X.
class X11StateWatcher : public QAbstractNativeEventFilter {
public:
    X11StateWatcher(QWidget& window, std::function<void()> changed);
    ~X11StateWatcher() override;
    X11StateWatcher(const X11StateWatcher&) = delete;
    X11StateWatcher& operator=(const X11StateWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> changed_;
};
