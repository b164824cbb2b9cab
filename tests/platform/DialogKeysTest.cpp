/*
 * Checks the rules for dialog keys as a plain function, with no widgets or events. A key press, a
 * list of controls, the focused index and whether a menu window is available go into
 * DialogKeys::Decide, and a decision comes back: an action and, for a click, the index of the
 * button. The tables run over a fixed copy of the alarm dialog, which single tests alter to
 * disable a button or double a mnemonic. Controls are known only by position, so the list and the
 * Index names must stay in step.
 */
#include <gtest/gtest.h>

#include "platform/windowing/DialogKeys.h"

namespace {

using Key = DialogKeys::Key;
using Action = DialogKeys::Action;
using Kind = DialogKeys::ControlKind;

// The alarm dialog's controls in tab order: two fields, then OK (Default),
// Cancel (Cancel), Help (mnemonic h) and Clear All (mnemonic a).
enum Index : std::size_t { Edit1, Edit2, Ok, Cancel, Help, ClearAll, None = 99 };

// The values are kind, mnemonic (0 for none), Default, Cancel and usable. The order must match
// Index, because Decide takes and returns positions in this list. Returned by value, so a test can
// change its copy freely.
std::vector<DialogKeys::Control> DialogControls() {
    return {
        {Kind::Edit, 0, false, false, true},      {Kind::Edit, 0, false, false, true},
        {Kind::Button, 0, true, false, true},     {Kind::Button, 0, false, true, true},
        {Kind::Button, U'h', false, false, true}, {Kind::Button, U'a', false, false, true},
    };
}

struct Row {
    const char* name;
    Key key;
    char32_t character;
    bool shift, ctrl, alt;
    // An Index value; None stands for no focus and is turned into an empty optional before the
    // call.
    std::size_t focused;
    // Decides between HandToMenu and Swallow for an Alt+letter that no button claims.
    bool menuAvailable;
    Action action;
    // Compared only when the action is Click; the 0 in the other rows is a filler, not Edit1.
    std::size_t clicked;
};

// Enter goes to the focused button, or to Default from a field or with no focus; Escape goes to
// Cancel from anywhere. Shift, Ctrl or Alt turns both off. A letter ignores Shift and reaches a
// mnemonic from a button alone or from anywhere with Alt, while Ctrl leaves it to the control.
// None lets the key go on to the control, whereas Swallow uses it up: Alt+F without a menu window
// is swallowed, but Alt+Space stays None.
const Row kRows[] = {
    {"enter_in_edit_presses_default", Key::Enter, 0, false, false, false, Edit1, true, Action::Click, Ok},
    {"enter_on_clear_all_presses_it", Key::Enter, 0, false, false, false, ClearAll, true, Action::Click,
     ClearAll},
    {"enter_on_cancel_presses_cancel", Key::Enter, 0, false, false, false, Cancel, true, Action::Click,
     Cancel},
    {"enter_with_no_focus_presses_default", Key::Enter, 0, false, false, false, None, true, Action::Click,
     Ok},
    {"esc_in_edit_presses_cancel", Key::Escape, 0, false, false, false, Edit2, true, Action::Click, Cancel},
    {"esc_on_help_presses_cancel", Key::Escape, 0, false, false, false, Help, true, Action::Click, Cancel},
    {"esc_on_ok_presses_cancel", Key::Escape, 0, false, false, false, Ok, true, Action::Click, Cancel},
    {"shift_enter_presses_nothing", Key::Enter, 0, true, false, false, Edit1, true, Action::None, 0},
    {"ctrl_enter_presses_nothing", Key::Enter, 0, false, true, false, ClearAll, true, Action::None, 0},
    {"alt_enter_presses_nothing", Key::Enter, 0, false, false, true, Edit1, true, Action::None, 0},
    {"ctrl_esc_presses_nothing", Key::Escape, 0, false, true, false, Edit1, true, Action::None, 0},
    {"shift_esc_presses_nothing", Key::Escape, 0, true, false, false, Ok, true, Action::None, 0},
    {"h_alone_on_button_presses_help", Key::Character, U'h', false, false, false, Ok, true, Action::Click,
     Help},
    {"shifted_h_on_button_presses_help", Key::Character, U'h', true, false, false, Cancel, true,
     Action::Click, Help},
    {"a_alone_on_button_presses_clear_all", Key::Character, U'a', false, false, false, Help, true,
     Action::Click, ClearAll},
    {"h_alone_in_edit_types", Key::Character, U'h', false, false, false, Edit1, true, Action::None, 0},
    {"other_letter_on_button_does_nothing", Key::Character, U'x', false, false, false, Ok, true, Action::None,
     0},
    {"alt_h_in_edit_presses_help", Key::Character, U'h', false, false, true, Edit2, true, Action::Click,
     Help},
    {"alt_a_on_ok_presses_clear_all", Key::Character, U'a', false, false, true, Ok, true, Action::Click,
     ClearAll},
    {"ctrl_a_in_edit_is_the_fields", Key::Character, U'a', false, true, false, Edit1, true, Action::None, 0},
    {"ctrl_h_on_button_does_nothing", Key::Character, U'h', false, true, false, Ok, true, Action::None, 0},
    {"alt_f_goes_to_the_menu", Key::Character, U'f', false, false, true, Edit1, true, Action::HandToMenu, 0},
    {"alt_f_from_a_button_goes_to_the_menu", Key::Character, U'f', false, false, true, Cancel, true,
     Action::HandToMenu, 0},
    {"alt_f_without_menu_window_is_used_up", Key::Character, U'f', false, false, true, Edit1, false,
     Action::Swallow, 0},
    {"alt_space_is_left_alone", Key::Space, 0, false, false, true, Edit1, true, Action::None, 0},
    {"alt_minus_is_left_alone", Key::Minus, 0, false, false, true, Ok, true, Action::None, 0},
    {"right_on_button_is_tab", Key::Right, 0, false, false, false, Ok, true, Action::FocusNext, 0},
    {"down_on_button_is_tab", Key::Down, 0, false, false, false, ClearAll, true, Action::FocusNext, 0},
    {"left_on_button_is_shift_tab", Key::Left, 0, false, false, false, Cancel, true, Action::FocusPrevious,
     0},
    {"up_on_button_is_shift_tab", Key::Up, 0, false, false, false, Ok, true, Action::FocusPrevious, 0},
    {"arrows_in_edit_move_the_caret", Key::Right, 0, false, false, false, Edit1, true, Action::None, 0},
    {"up_in_edit_stays_in_the_field", Key::Up, 0, false, false, false, Edit2, true, Action::None, 0},
    {"space_is_the_buttons_own", Key::Space, 0, false, false, false, Ok, true, Action::None, 0},
    {"other_keys_go_on", Key::Other, 0, false, false, false, Ok, true, Action::None, 0},
};

TEST(DialogKeys, DecidesEachKeyAsTheDialogDoes) {
    const auto controls = DialogControls();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        DialogKeys::Press press{row.key, row.character, {row.shift, row.ctrl, row.alt}};
        std::optional<std::size_t> focused;
        // No focus is passed as an empty optional, not as index 99, which would test the separate
        // case of an index past the end.
        if (row.focused != None)
            focused = row.focused;
        const auto decision = DialogKeys::Decide(press, controls, focused, row.menuAvailable);
        // Compared as ints so that a failure prints readable numbers.
        EXPECT_EQ(static_cast<int>(decision.action), static_cast<int>(row.action));
        if (row.action == Action::Click) {
            EXPECT_EQ(decision.control, row.clicked);
        }
    }
}

TEST(DialogKeys, UnusableButtonsAnswerToNothing) {
    struct Case {
        const char* name;
        // Index of the one control made unusable for this case.
        std::size_t disabled;
        Key key;
        char32_t character;
        bool alt;
        std::size_t focused;
        Action action;
    };
    // An unusable button gives up its role: with Help disabled, Alt+H has no taker and goes to the
    // menu like any other Alt+letter. With Clear All disabled, a plain a on OK gives None, because
    // only Alt+letters are handed on. Enter on a disabled Cancel still gives a Click, as the
    // focused button is passed over.
    const Case cases[] = {
        {"enter_in_edit_without_usable_default", Ok, Key::Enter, 0, false, Edit1, Action::None},
        {"esc_without_usable_cancel", Cancel, Key::Escape, 0, false, Edit1, Action::None},
        {"alt_h_of_disabled_help_goes_to_menu", Help, Key::Character, U'h', true, Edit1, Action::HandToMenu},
        {"a_on_button_with_clear_all_disabled", ClearAll, Key::Character, U'a', false, Ok, Action::None},
        {"enter_on_disabled_focus_falls_to_default", Cancel, Key::Enter, 0, false, Cancel, Action::Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controls = DialogControls();
        // Changes this case's own copy, so the next case starts with all buttons usable again.
        controls[c.disabled].usable = false;
        DialogKeys::Press press{c.key, c.character, {false, false, c.alt}};
        const auto decision = DialogKeys::Decide(press, controls, c.focused, true);
        EXPECT_EQ(static_cast<int>(decision.action), static_cast<int>(c.action));
    }
}

TEST(DialogKeys, FirstButtonWithTheMnemonicWinsAndStaleFocusIsIgnored) {
    auto controls = DialogControls();
    // Cancel at index 3 and Help at index 4 now both answer to h, and the lower index must win.
    // The comparison below covers the control as well as the action.
    controls[Cancel].mnemonic = U'h';
    const DialogKeys::Press altH{Key::Character, U'h', {false, false, true}};
    EXPECT_EQ(DialogKeys::Decide(altH, controls, Edit1, true), (DialogKeys::Decision{Action::Click, Cancel}));

    // A focused index past the end counts as no focus: Enter presses Default.
    const DialogKeys::Press enter{Key::Enter, 0, {}};
    // The list has six controls, so 42 must be dropped before it is used as an index.
    EXPECT_EQ(DialogKeys::Decide(enter, controls, 42, true), (DialogKeys::Decision{Action::Click, Ok}));
}

}  // namespace
