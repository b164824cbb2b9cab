#include "help/F1Handling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>
#include <utility>

#include "app/Guard.h"
#include "help/HelpRequests.h"
#include "platform/components/FormWindow.h"

namespace {

constexpr Qt::KeyboardModifiers kBlockingModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Where Qt delivers a key first: the focus widget, else the active window.
QWidget* KeyTarget() {
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

bool MenuIsOpen(const QWidget* target) {
    return QApplication::activePopupWidget() != nullptr || qobject_cast<const QMenuBar*>(target) != nullptr;
}

}  // namespace

F1Handling::F1Handling(std::function<bool()> isMinimised, const HelpRequests& requests, QObject* parent)
    : QObject(parent), isMinimised_(std::move(isMinimised)), requests_(requests) {}

bool F1Handling::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & kBlockingModifiers))
        return false;
    // The filter sees the key again at each parent it is passed on to; only
    // its first receiver counts.
    QWidget* target = KeyTarget();
    if (!target || watched != target)
        return false;
    if (isMinimised_() || MenuIsOpen(target))
        return false;
    if (!qobject_cast<const FormWindow*>(target->window()))
        return false;
    const THelpContext context = FindHelpContext(target);
    if (context == 0)
        return false;
    bool accepted = false;
    RunGuarded([&] { accepted = requests_.RequestContext(context); });
    return accepted;
}
