#include "platform/windowing/UserInputFilter.h"

#include <QCoreApplication>
#include <QEvent>

UserInputFilter::UserInputFilter(std::function<void()> pressed) : pressed_(std::move(pressed)) {
    QCoreApplication::instance()->installEventFilter(this);
}

UserInputFilter::~UserInputFilter() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event) {
    // Each press reaches the filter once, for the window it is sent to.
    if (watched->isWidgetType() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        pressed_();
    return QObject::eventFilter(watched, event);
}
