/*
 * Works out what a key press does from its arguments alone: it keeps no state and touches no
 * window, so equal input gives an equal decision. Decide switches on the key and leaves Enter, Esc
 * and Alt+character to helpers that search the controls in tab order, where the first usable match
 * wins. An empty Decision means None and leaves the key to the control.
 */
#include "platform/windowing/DialogKeys.h"

namespace {

using Control = DialogKeys::Control;
using Decision = DialogKeys::Decision;
using Action = DialogKeys::Action;
using Key = DialogKeys::Key;

bool NoModifiers(const DialogKeys::Modifiers& m) {
    return !m.shift && !m.ctrl && !m.alt;
}

bool IsButton(const Control& control) {
    return control.kind == DialogKeys::ControlKind::Button;
}

std::optional<std::size_t> FindButton(const std::vector<Control>& controls, bool (*wanted)(const Control&)) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (IsButton(controls[i]) && controls[i].usable && wanted(controls[i]))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> FindMnemonic(const std::vector<Control>& controls, char32_t letter) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The test against 0 keeps a press without a character from matching a button without a
        // mnemonic.
        if (IsButton(controls[i]) && controls[i].usable && controls[i].mnemonic != 0 &&
            controls[i].mnemonic == letter)
            return i;
    }
    return std::nullopt;
}

Decision Click(std::size_t index) {
    return {Action::Click, index};
}

Decision DecideEnter(const std::vector<Control>& controls, std::optional<std::size_t> focused) {
    // A focused button goes before the default one: with the focus on a Cancel button, Enter
    // clicks Cancel, while from an edit field it clicks the default button.
    if (focused && IsButton(controls[*focused]) && controls[*focused].usable)
        return Click(*focused);
    if (auto index = FindButton(controls, [](const Control& c) { return c.isDefault; }))
        return Click(*index);
    return {};
}

Decision DecideEscape(const std::vector<Control>& controls) {
    if (auto index = FindButton(controls, [](const Control& c) { return c.isCancel; }))
        return Click(*index);
    return {};
}

Decision DecideAltCharacter(const DialogKeys::Press& press, const std::vector<Control>& controls,
                            bool menuWindowAvailable) {
    // The window's own buttons go first, so a letter shared with a menu title clicks the button
    // here.
    if (auto index = FindMnemonic(controls, press.character))
        return Click(*index);
    if (!menuWindowAvailable)
        return {Action::Swallow, 0};
    return {Action::HandToMenu, 0};
}

}  // namespace

Decision DialogKeys::Decide(const Press& press, const std::vector<Control>& controls,
                            std::optional<std::size_t> given, bool menuWindowAvailable) {
    // An index beyond the list counts as no focus, such as 3 with three controls; the lookups by
    // *focused below rely on this.
    const std::optional<std::size_t> focused = given && *given < controls.size() ? given : std::nullopt;
    const bool onButton = focused && IsButton(controls[*focused]);
    const Modifiers& m = press.modifiers;

    switch (press.key) {
        case Key::Enter:
            return NoModifiers(m) ? DecideEnter(controls, focused) : Decision{};
        case Key::Escape:
            return NoModifiers(m) ? DecideEscape(controls) : Decision{};
        case Key::Right:
        case Key::Down:
            // Shift is not tested, so Shift+arrow moves the focus too. Away from a button the
            // arrows go to the control, where an edit field needs them for its caret.
            return onButton && !m.ctrl && !m.alt ? Decision{Action::FocusNext, 0} : Decision{};
        case Key::Left:
        case Key::Up:
            return onButton && !m.ctrl && !m.alt ? Decision{Action::FocusPrevious, 0} : Decision{};
        case Key::Character:
            // Ctrl is tested before Alt, so Ctrl+Alt+letter also goes to the control and does not
            // reach the menu.
            if (m.ctrl)
                return {};
            if (m.alt)
                return DecideAltCharacter(press, controls, menuWindowAvailable);
            // A bare letter works as a mnemonic only while a button has the focus; elsewhere it
            // must remain typable.
            if (!onButton)
                return {};
            if (auto index = FindMnemonic(controls, press.character))
                return Click(*index);
            return {};
        case Key::Space:
        case Key::Minus:
        case Key::Other:
            return {};
    }
    return {};
}
