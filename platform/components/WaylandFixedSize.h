#pragma once

#include <QObject>
#include <QPointer>

#include "platform/components/FixedSizeStates.h"

class QWidget;
class QWindow;

// Takes a fixed-size window out of the maximised and full-screen states a
// Wayland compositor applies on its own (FixedSizeStates is the rule): while
// maximised, its expose and update events are held (no frame is committed)
// and it asks for full-screen; once full-screen and shown so, it asks for
// the normal state, whose expose paints the window again at its place.
class WaylandFixedSize : public QObject {
    Q_OBJECT
public:
    // Watches window on Wayland; does nothing elsewhere.
    static void Attach(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit WaylandFixedSize(QWidget& window);
    void Watch();
    bool StateReported();
    void Exposed();

    QWidget& window_;
    QPointer<QWindow> handle_;
    FixedSizeStates rule_;
};
