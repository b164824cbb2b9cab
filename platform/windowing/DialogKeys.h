#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The keyboard rules of a dialog-like window, with no windowing library: given
// one key press, the kind of the focused control and what the window's
// controls answer to, decide what the window does with the key.
class DialogKeys {
public:
    enum class Key { Enter, Escape, Left, Right, Up, Down, Space, Minus, Character, Other };
    enum class ControlKind { Button, Edit, Other };

    struct Modifiers {
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
    };

    // One control of the window, in tab order. `mnemonic` is the letter after
    // "&" in its caption, already folded to lower case, or 0 for none.
    struct Control {
        ControlKind kind = ControlKind::Other;
        char32_t mnemonic = 0;
        bool isDefault = false;
        bool isCancel = false;
        bool usable = true;  // visible and enabled
    };

    struct Press {
        Key key = Key::Other;
        char32_t character = 0;  // for Key::Character, folded to lower case
        Modifiers modifiers;
    };

    // None: the key goes on to the control. Swallow: the key is used up and does
    // nothing (an Alt+letter that nothing answers to never types into a field).
    enum class Action { None, Swallow, Click, FocusNext, FocusPrevious, HandToMenu };

    struct Decision {
        Action action = Action::None;
        std::size_t control = 0;  // for Click: the index into the controls
        bool operator==(const Decision&) const = default;
    };

    // `focused` is the index of the focused control, if the focus is on one of
    // `controls`. `menuWindowAvailable` says whether the main window, which
    // takes the Alt+letter keys nobody here answers to, is visible and enabled.
    static Decision Decide(const Press& press, const std::vector<Control>& controls,
                           std::optional<std::size_t> focused, bool menuWindowAvailable);
};
