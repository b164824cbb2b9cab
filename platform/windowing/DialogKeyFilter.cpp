/*
 * Carries out the dialog keys on real widgets: a key press becomes plain data for
 * DialogKeys::Decide, and the decision comes back as a click, a focus move or a menu opened in
 * another window. eventFilter picks the one watched object that may handle a press; HandleKey then
 * lists the controls afresh, so that ones hidden, disabled or reordered since the last key are
 * taken as they are now. The decision's index and the focused index both refer to that list. A
 * menu opened by HandToMenu leads, once closed, to ReturnFromMenu.
 */
#include "platform/windowing/DialogKeyFilter.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

#include "platform/components/TButton.h"

namespace {

bool Focusable(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) != 0;
}

// Visibility is taken relative to the window, so a control can count as usable while the window
// itself is still hidden.
bool Usable(const QWidget& widget, const QWidget& window) {
    return widget.isEnabled() && widget.isVisibleTo(&window);
}

// A button that is no TButton contributes only its caption's mnemonic and is never described as
// default or cancel. A widget that is neither a button nor a line edit keeps kind Other and no
// mnemonic.
DialogKeys::Control Describe(const QWidget& widget, const QWidget& window) {
    DialogKeys::Control control;
    control.usable = Usable(widget, window);
    if (qobject_cast<const QLineEdit*>(&widget)) {
        control.kind = DialogKeys::ControlKind::Edit;
        return control;
    }
    if (const auto* button = qobject_cast<const TButton*>(&widget)) {
        control.kind = DialogKeys::ControlKind::Button;
        control.mnemonic = button->Mnemonic().unicode();
        control.isDefault = button->Default();
        control.isCancel = button->Cancel();
        return control;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        control.kind = DialogKeys::ControlKind::Button;
        control.mnemonic = TButton::MnemonicOf(button->text()).unicode();
    }
    return control;
}

QMenuBar* MenuBarOf(QWidget* window) {
    if (!window)
        return nullptr;
    return window->findChild<QMenuBar*>();
}

}  // namespace

DialogKeyFilter::DialogKeyFilter(QWidget& window, MenuWindow menuWindow)
    : QObject(&window), window_(window), menuWindow_(std::move(menuWindow)) {}

// Call this once the window's controls exist: the filter goes only on children that are focusable
// at that moment, and a control added later is not watched.
DialogKeyFilter* DialogKeyFilter::Install(QWidget& window, MenuWindow menuWindow) {
    auto* filter = new DialogKeyFilter(window, std::move(menuWindow));
    ApplyTabOrder(window);
    window.installEventFilter(filter);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (Focusable(*child))
            child->installEventFilter(filter);
    }
    return filter;
}

void DialogKeyFilter::ApplyTabOrder(QWidget& window) {
    std::vector<QWidget*> ordered;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (Focusable(*child) && child->property("TabOrder").isValid())
            ordered.push_back(child);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) {
        return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
    });
    // setTabOrder places its second widget right after its first, so the pairs must run front to
    // back: values 3, 1, 2 are sorted to 1, 2, 3 and linked as (1, 2), then (2, 3).
    for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

std::vector<QWidget*> DialogKeyFilter::Controls() const {
    std::vector<QWidget*> controls;
    // The focus chain is a ring through the window itself.
    for (QWidget* w = window_.nextInFocusChain(); w && w != &window_; w = w->nextInFocusChain()) {
        // Hidden and disabled controls stay in the list, since Describe marks them unusable; ones
        // that belong to another top-level window are left out.
        if (w->window() == &window_ && Focusable(*w))
            controls.push_back(w);
    }
    return controls;
}

DialogKeys::Press DialogKeyFilter::ToPress(const QKeyEvent& event) {
    DialogKeys::Press press;
    const Qt::KeyboardModifiers m = event.modifiers();
    press.modifiers = {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                       (m & Qt::AltModifier) != 0};
    const int key = event.key();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            press.key = DialogKeys::Key::Enter;
            return press;
        case Qt::Key_Escape:
            press.key = DialogKeys::Key::Escape;
            return press;
        case Qt::Key_Left:
            press.key = DialogKeys::Key::Left;
            return press;
        case Qt::Key_Right:
            press.key = DialogKeys::Key::Right;
            return press;
        case Qt::Key_Up:
            press.key = DialogKeys::Key::Up;
            return press;
        case Qt::Key_Down:
            press.key = DialogKeys::Key::Down;
            return press;
        case Qt::Key_Space:
            press.key = DialogKeys::Key::Space;
            return press;
        case Qt::Key_Minus:
            press.key = DialogKeys::Key::Minus;
            return press;
        default:
            break;
    }
    // Letters and digits by their key, so that Alt and Shift do not change
    // what is matched; anything else printable by its text.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        press.key = DialogKeys::Key::Character;
        press.character = QChar(key).toLower().unicode();
        return press;
    }
    const QString text = event.text();
    // Empty text, a control character, or a character that takes two UTF-16 units leaves the key
    // as Other.
    if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) {
        press.key = text[0] == '-' ? DialogKeys::Key::Minus : DialogKeys::Key::Character;
        press.character = text[0].toLower().unicode();
    }
    return press;
}

bool DialogKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Each key is seen once: at the control that has the focus, or at the
    // window when no control has it.
    QWidget* focused = window_.focusWidget();
    // A press that the focused control ignores is passed by Qt to its parents and so can reach the
    // window as well; without this test it would be decided twice.
    if (watched != (focused ? static_cast<QObject*>(focused) : &window_))
        return false;
    return HandleKey(static_cast<const QKeyEvent&>(*event));
}

bool DialogKeyFilter::HandleKey(const QKeyEvent& event) {
    const DialogKeys::Press press = ToPress(event);
    const std::vector<QWidget*> controls = Controls();
    std::vector<DialogKeys::Control> described;
    described.reserve(controls.size());
    for (QWidget* control : controls) described.push_back(Describe(*control, window_));

    // Stays empty when the focus is on no listed control, for example on the window itself;
    // MoveFocus then does nothing.
    std::optional<std::size_t> focused;
    if (auto it = std::find(controls.begin(), controls.end(), window_.focusWidget()); it != controls.end())
        focused = static_cast<std::size_t>(it - controls.begin());

    QWidget* menuWindow = menuWindow_ ? menuWindow_() : nullptr;
    const bool menuAvailable = menuWindow && menuWindow != &window_ && menuWindow->isVisible() &&
                               menuWindow->isEnabled() && !menuWindow->isMinimized();

    const DialogKeys::Decision decision = DialogKeys::Decide(press, described, focused, menuAvailable);
    switch (decision.action) {
        case DialogKeys::Action::None:
            return false;
        case DialogKeys::Action::Swallow:
            return true;
        case DialogKeys::Action::Click:
            if (auto* button = qobject_cast<QAbstractButton*>(controls[decision.control]))
                button->click();
            return true;
        case DialogKeys::Action::FocusNext:
        case DialogKeys::Action::FocusPrevious:
            MoveFocus(controls, focused, decision.action == DialogKeys::Action::FocusNext);
            return true;
        case DialogKeys::Action::HandToMenu:
            // The result is not looked at: the key is used up even when no title in the menu bar
            // has that letter, so it does not reach a field.
            HandToMenu(QChar(press.character));
            return true;
    }
    return false;
}

void DialogKeyFilter::MoveFocus(const std::vector<QWidget*>& controls, std::optional<std::size_t> focused,
                                bool forward) {
    if (controls.empty() || !focused)
        return;
    const std::size_t n = controls.size();
    for (std::size_t step = 1; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 4
        // controls, backward from 0 gives (0 + 4 - 1) % 4 = 3, and forward from 3 gives 0. The
        // steps end at n - 1, so the focused control itself is not tried.
        const std::size_t index = forward ? (*focused + step) % n : (*focused + n - step) % n;
        if (Usable(*controls[index], window_)) {
            controls[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool DialogKeyFilter::HandToMenu(QChar letter) {
    QMenuBar* bar = MenuBarOf(menuWindow_ ? menuWindow_() : nullptr);
    if (!bar)
        return false;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator())
            continue;
        if (TButton::MnemonicOf(action->text()) != letter.toLower())
            continue;
        bar->setActiveAction(action);
        if (QMenu* menu = action->menu()) {
            // Single-shot, so that one hand-over brings one return and connections do not pile up
            // on the menu. The bar belongs to another window and may be gone when the timer fires,
            // hence the guarded pointer; with the filter as context, its destruction cancels both
            // steps.
            connect(
                menu, &QMenu::aboutToHide, this,
                [this, bar = QPointer<QMenuBar>(bar)] {
                    // Once Qt has closed the menu and given the keyboard back.
                    QTimer::singleShot(0, this, [this, bar] { ReturnFromMenu(bar.data()); });
                },
                Qt::SingleShotConnection);
        }
        return true;
    }
    return false;
}

void DialogKeyFilter::ReturnFromMenu(QMenuBar* bar) {
    // By now the user may have gone on to another window or popup, and the focus must then not be
    // announced here.
    if (!window_.isActiveWindow() || QApplication::activePopupWidget())
        return;
    // Esc in the menu leaves its bar highlighting the menu's title for the
    // keyboard, in a window that does not have the keyboard: that use ends.
    if (bar && bar->activeAction() && !bar->window()->isActiveWindow()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    }
    // A reader last heard of the menu; the keyboard is back with the control
    // here that had it, which Qt does not announce again.
    if (QWidget* focused = window_.focusWidget(); focused && QAccessible::isActive()) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}
