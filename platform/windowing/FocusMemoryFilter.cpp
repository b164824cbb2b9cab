/*
 * Feeds the application's focus changes into a FocusMemory and, when the window is activated,
 * focuses the control that memory picks. The memory holds bare addresses, so remembered_ is kept
 * in step beside it to tell when the widget behind the address is gone.
 */
#include "platform/windowing/FocusMemoryFilter.h"

#include <QApplication>
#include <QEvent>

FocusMemoryFilter::FocusMemoryFilter(QWidget& window, ActiveControl activeControl)
    : QObject(&window), window_(window), activeControl_(std::move(activeControl)) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

FocusMemoryFilter* FocusMemoryFilter::Install(QWidget& window, ActiveControl activeControl) {
    auto* filter = new FocusMemoryFilter(window, std::move(activeControl));
    window.installEventFilter(filter);
    return filter;
}

void FocusMemoryFilter::FocusChanged(QWidget* now) {
    // Qt reports null when the program loses the focus; skipping it keeps the last control
    // remembered for the return.
    if (!now || now == &window_ || now->window() != &window_)
        return;
    memory_.Remember(now, window_.isVisible());
    if (memory_.Remembered() == now)
        remembered_ = now;
}

bool FocusMemoryFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowActivate)
        Restore();
    return QObject::eventFilter(watched, event);
}

void FocusMemoryFilter::Restore() {
    // A remembered control that has been destroyed is forgotten.
    if (!remembered_)
        memory_.Forget(memory_.Remembered());
    QWidget* active = activeControl_ ? activeControl_() : nullptr;
    // An id is never cast back to a widget: it is matched against the two pointers known here, and
    // one that matches neither yields null, which canFocus rejects.
    const auto widgetOf = [this, active](FocusMemory::ControlId id) -> QWidget* {
        if (id && id == remembered_.data())
            return remembered_.data();
        return id && id == active ? active : nullptr;
    };
    const auto canFocus = [this, &widgetOf](FocusMemory::ControlId id) {
        QWidget* widget = widgetOf(id);
        return widget && widget->window() == &window_ && widget->isEnabled() && widget->isVisible() &&
               widget->focusPolicy() != Qt::NoFocus;
    };
    if (QWidget* target = widgetOf(memory_.OnActivate(active, canFocus)))
        target->setFocus(Qt::ActiveWindowFocusReason);
}
