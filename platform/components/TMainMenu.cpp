#include "platform/components/TMainMenu.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <memory>

#include "platform/components/QuietFocus.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

namespace {

// Events after which the bar may have left keyboard mode or closed its menu.
bool MayEndUse(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return false;
    }
}

}  // namespace

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent) {
    setNativeMenuBar(false);
    setVisible(false);  // until a form installs it
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this && old != this)
            focusBefore_ = old;
    });
}

bool TMainMenu::HoldsIdleFocus() const {
    return window()->focusWidget() == this && activeAction() == nullptr && !QApplication::activePopupWidget();
}

void TMainMenu::GiveBackKeyboard() {
    if (!HoldsIdleFocus())
        return;
    RestoreFocus();
}

void TMainMenu::RestoreFocus() {
    QWidget* before = focusBefore_.data();
    focusBefore_.clear();
    if (before && before->window() == window() && before->isVisible() && before->isEnabled() &&
        before->focusPolicy() != Qt::NoFocus) {
        before->setFocus(Qt::MenuBarFocusReason);
        return;
    }
    ClearFocusQuietly(*this);
}

bool TMainMenu::ClickEndsKeyboardMode(QObject* clicked) const {
    // A click elsewhere in the window while an item is highlighted from the
    // keyboard and no menu is pulled down.
    auto* widget = qobject_cast<QWidget*>(clicked);
    if (!widget || widget == this || isAncestorOf(widget) || widget->window() != window())
        return false;
    return window()->focusWidget() == this && activeAction() != nullptr && !QApplication::activePopupWidget();
}

bool TMainMenu::PullDownForShiftedMnemonic(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != (Qt::AltModifier | Qt::ShiftModifier))
        return false;
    const int code = key.key();
    const bool letterOrDigit =
        (code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9);
    if (!letterOrDigit || QApplication::activePopupWidget())
        return false;
    // The bar's own key handling matches an Alt+letter against its
    // mnemonics in either case and pulls that menu down, its first item
    // highlighted, as the Alt+letter shortcut does.
    QKeyEvent plain(QEvent::KeyPress, code, Qt::AltModifier, QString(QChar(code).toLower()));
    QCoreApplication::sendEvent(this, &plain);
    return plain.isAccepted();
}

void TMainMenu::GiveBackKeyboardLater() {
    // After Qt's own handling of the event has run to its end.
    if (checkPending_)
        return;
    checkPending_ = true;
    QTimer::singleShot(0, this, [this] {
        checkPending_ = false;
        GiveBackKeyboard();
    });
}

bool TMainMenu::event(QEvent* e) {
    if (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionChanged) {
        // Closing one of the bar's menus (an item chosen, Esc, a click away)
        // may end its use.
        QAction* action = static_cast<QActionEvent*>(e)->action();
        if (QMenu* menu = action ? action->menu() : nullptr)
            connect(menu, &QMenu::aboutToHide, this, &TMainMenu::GiveBackKeyboardLater, Qt::UniqueConnection);
    }
    const bool result = QMenuBar::event(e);
    if (MayEndUse(e->type()))
        GiveBackKeyboardLater();
    return result;
}

bool TMainMenu::eventFilter(QObject* watched, QEvent* e) {
    // Qt watches the window (and, while Alt is down, the whole program) here
    // for Alt pressed and released alone, which toggles keyboard mode.
    const bool result = QMenuBar::eventFilter(watched, e);
    // Keys no control of the window took reach the window itself.
    if (e->type() == QEvent::KeyPress && watched == parent() &&
        PullDownForShiftedMnemonic(static_cast<const QKeyEvent&>(*e)))
        return true;
    if (e->type() == QEvent::MouseButtonPress && ClickEndsKeyboardMode(watched)) {
        // Taking the keyboard from the bar ends its keyboard mode.
        RestoreFocus();
        return result;
    }
    if (MayEndUse(e->type()))
        GiveBackKeyboardLater();
    return result;
}

void RegisterTMainMenu(ComponentRegistry& registry) {
    registry.Add("TMainMenu", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        // A menu is not a control of the client area: it belongs to the form itself.
        auto menu = std::make_unique<TMainMenu>(context.form ? context.form : context.parent);
        // The design position of the menu component has no meaning at run time.
        reader.DesignPosition();
        return menu.release();
    });
}
