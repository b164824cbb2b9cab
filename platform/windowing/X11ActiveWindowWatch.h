#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

// Follows, in the order the window manager made them, its reports of the
// active window (_NET_ACTIVE_WINDOW on the root window) and of the main
// window's WM_STATE; each is read and handed on at once, while the event is
// read, before the toolkit handles the events that came after it. Nothing
// happens when the program does not run on X.
class X11ActiveWindowWatch : public QAbstractNativeEventFilter {
public:
    using ActiveNamed = std::function<void(unsigned long window)>;  // 0: none
    using MainReported = std::function<void(bool iconic)>;

    X11ActiveWindowWatch(QWidget& main, ActiveNamed activeNamed, MainReported mainReported);
    ~X11ActiveWindowWatch() override;
    X11ActiveWindowWatch(const X11ActiveWindowWatch&) = delete;
    X11ActiveWindowWatch& operator=(const X11ActiveWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> main_;
    ActiveNamed activeNamed_;
    MainReported mainReported_;
};
