/*
 * Loads components from JSON layouts and questions them through Qt's accessibility interfaces, as
 * a screen reader would. Most tests build a Controls, which installs the interface factory,
 * registers the click handler and loads the shared layout, in that order, and then fetch
 * interfaces by object name with Of(). They check roles, names, the links between labels and
 * fields, button actions, the default button and text editing. Where an action should change
 * something, the result is read back from the widget or the click counter. The read-error test
 * loads a layout of its own, and the last test loads whole forms.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/Errors.h"
#include "platform/accessibility/AccessibleFactory.h"
#include "platform/accessibility/ButtonAccessible.h"
#include "platform/accessibility/EditAccessible.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "tests/support/ComponentHost.h"
#include "tests/support/FormLoading.h"
#include "tests/support/WaitFor.h"
#include "tests/support/doubles/FakeTimerService.h"

namespace {

// The components of the alarm dialog and the About box, with the labels
// naming their fields in the layout (the second label before its field, the
// first after it, the third on a panel beside its field).
const char* const kControls = R"(
  {"kind": "TEdit", "name": "Edit1", "properties": {"Left": 104, "Top": 24, "TabOrder": 0}},
  {"kind": "TLabel", "name": "Label1", "properties": {"Caption": "Alarm Time 1:", "FocusControl": "Edit1"}},
  {"kind": "TLabel", "name": "Label2", "properties": {"Caption": "Alarm &Time && 2:", "FocusControl": "Edit2"}},
  {"kind": "TEdit", "name": "Edit2", "properties": {"Left": 104, "Top": 48, "TabOrder": 1}},
  {"kind": "TLabel", "name": "Plain", "properties": {"Caption": "A & B", "ShowAccelChar": false}},
  {"kind": "TEdit", "name": "Unlabelled", "properties": {"Left": 104, "Top": 72, "TabOrder": 2}},
  {"kind": "TBitBtn", "name": "OKBtn", "properties": {"Kind": "bkOK"}},
  {"kind": "TBitBtn", "name": "CancelBtn", "properties": {"Kind": "bkCancel"}},
  {"kind": "TBitBtn", "name": "HelpBtn", "properties": {"Kind": "bkHelp"}},
  {"kind": "TButton", "name": "Button1", "properties": {"Caption": "Clear &All"},
   "events": {"OnClick": "Button1Click"}},
  {"kind": "TBevel", "name": "Bevel1", "properties": {"Shape": "bsFrame"}},
  {"kind": "TPanel", "name": "Panel1", "children": [
    {"kind": "TImage", "name": "ProgramIcon", "properties": {"Picture": "MAINICON"}},
    {"kind": "TLabel", "name": "Label3", "properties": {"Caption": "Alarm Time 3:", "FocusControl": "Edit3"}}]},
  {"kind": "TEdit", "name": "Edit3", "properties": {"Left": 104, "Top": 96, "TabOrder": 3}}
)";

// The click handler captures this and the context keeps a pointer to handlers, so a Controls must
// stay where it was built.
struct Controls : ComponentHost {
    int clicks = 0;
    HandlerRegistry handlers;

    Controls() {
        // Comes before the first query: Qt asks the installed factories when an object's interface
        // is first wanted and then keeps that interface.
        InstallAccessibleFactory();
        // The layout names Button1Click as the OnClick of Button1, so the registry is filled and
        // handed over before loading.
        handlers.insert("Button1Click", [this](QObject*) { ++clicks; });
        context.handlers = &handlers;
        Load(kControls);
    }

    // The search goes down through nested widgets, so Label3 and ProgramIcon inside Panel1 are
    // found too. A missing widget or interface throws with its name, which the test framework
    // reports as a failure, so callers need no null check. Qt owns the interface returned; callers
    // must not delete it.
    QAccessibleInterface& Of(const char* name) const {
        auto* control = widget->findChild<QWidget*>(name);
        if (!control)
            throw std::runtime_error(std::string("no control ") + name);
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(control);
        if (!found)
            throw std::runtime_error(std::string("no interface for ") + name);
        return *found;
    }
};

// Gives null both for no relation and for several, so a label linked to its field twice fails a
// comparison just as an unlinked one does.
QAccessibleInterface* Target(QAccessibleInterface& from, QAccessible::Relation relation) {
    const auto found = from.relations(relation);
    return found.size() == 1 ? found.front().first : nullptr;
}

TEST(AccessibleComponents, EachComponentSaysWhatItIs) {
    const Controls controls;
    struct Case {
        const char* control;
        QAccessible::Role role;
        const char* name;
    };
    // The bit buttons have a Kind but no Caption in the layout, so their names come from the kind,
    // as bkOK gives "OK". Edit3 shows that a label on another parent still names its field.
    const Case cases[] = {
        {"Label1", QAccessible::StaticText, "Alarm Time 1:"},
        {"Label2", QAccessible::StaticText,
         "Alarm Time & 2:"},                                    // the mnemonic mark dropped, "&&" read as "&"
        {"Plain", QAccessible::StaticText, "A & B"},            // shown as written
        {"Edit1", QAccessible::EditableText, "Alarm Time 1:"},  // named by its label, found after it
        {"Edit2", QAccessible::EditableText, "Alarm Time & 2:"},
        {"Edit3", QAccessible::EditableText, "Alarm Time 3:"},
        {"Unlabelled", QAccessible::EditableText, ""},
        {"OKBtn", QAccessible::PushButton, "OK"},
        {"CancelBtn", QAccessible::PushButton, "Cancel"},
        {"HelpBtn", QAccessible::PushButton, "Help"},
        {"Button1", QAccessible::PushButton, "Clear All"},
        {"Bevel1", QAccessible::Grouping, ""},
        {"Panel1", QAccessible::Grouping, ""},
        {"ProgramIcon", QAccessible::Graphic, ""},  // named by the form that shows it
    };
    for (const Case& c : cases) {
        QAccessibleInterface& control = controls.Of(c.control);
        EXPECT_EQ(control.role(), c.role) << c.control;
        // A null string compares equal to an empty one in Qt, so "" here accepts either.
        EXPECT_EQ(control.text(QAccessible::Name), QString(c.name)) << c.control;
    }
}

TEST(AccessibleComponents, LabelsAndTheirFieldsPointAtEachOther) {
    const Controls controls;
    for (const char* pair : {"1", "2", "3"}) {
        QAccessibleInterface& label = controls.Of(("Label" + std::string(pair)).c_str());
        QAccessibleInterface& edit = controls.Of(("Edit" + std::string(pair)).c_str());
        // Comparing addresses works because Qt keeps one interface for each object and returns it
        // on every query.
        EXPECT_EQ(Target(label, QAccessible::Labelled), &edit) << pair;
        EXPECT_EQ(Target(edit, QAccessible::Label), &label) << pair;
        // The link must not be reported the wrong way round: a label names a field but has no
        // label itself.
        EXPECT_TRUE(label.relations(QAccessible::Label).isEmpty()) << pair;
    }
    EXPECT_TRUE(controls.Of("Plain").relations().isEmpty());
    EXPECT_TRUE(controls.Of("Unlabelled").relations().isEmpty());
}

TEST(AccessibleComponents, AFocusControlThatIsNotThereIsAReadError) {
    ComponentHost host;
    // Edit9 does not exist at all, while Label1 is the very label being read; both must give the
    // same "not found" error.
    for (const char* wrong : {"Edit9", "Label1"}) {
        try {
            host.Load(QByteArray(R"({"kind": "TLabel", "name": "Label1", "properties": {"FocusControl": ")") +
                      wrong + R"("}})");
            ADD_FAILURE() << wrong << " was accepted";
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Message(),
                      std::string("Error reading Label1.FocusControl: Component ") + wrong + " not found");
        }
        // Removes what the failed load left in the host, so the second pass does not start with an
        // older Label1 beside its own.
        qDeleteAll(host.widget->findChildren<QWidget*>());
    }
}

TEST(AccessibleComponents, ButtonsPressWithTheirMnemonicAndShowTheDefault) {
    Controls controls;
    struct Case {
        const char* control;
        const char* keys;
        bool isDefault;
    };
    // OK and Cancel have no mnemonic and so no key, while "Clear &All" gives Alt+A. Nothing has
    // been given the focus here, so OK is the default.
    const Case cases[] = {{"OKBtn", "", true},
                          {"CancelBtn", "", false},
                          {"HelpBtn", "Alt+H", false},
                          {"Button1", "Alt+A", false}};
    for (const Case& c : cases) {
        QAccessibleInterface& button = controls.Of(c.control);
        QAccessibleActionInterface* actions = button.actionInterface();
        ASSERT_NE(actions, nullptr) << c.control;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << c.control;
        const QStringList keys = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(keys.join(','), QString(c.keys)) << c.control;
        EXPECT_EQ(bool(button.state().defaultButton), c.isDefault) << c.control;
        EXPECT_TRUE(button.state().focusable) << c.control;
    }
    // A doubled mark is a literal "&" and gives no key; a single one gives the letter after it in
    // upper case.
    EXPECT_EQ(ButtonAccessible::KeyBinding("a&&b"), "");
    EXPECT_EQ(ButtonAccessible::KeyBinding("E&xit"), "Alt+X");

    controls.Of("Button1").actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click is waited for, since the press may reach the handler only after doAction has
    // returned.
    EXPECT_TRUE(WaitFor([&] { return controls.clicks == 1; }));
    controls.widget->findChild<TButton*>("Button1")->setEnabled(false);
    EXPECT_FALSE(controls.Of("Button1").actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    controls.Of("Button1").actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A press wrongly accepted could also arrive late, so the test gives it 300 ms before it
    // checks that the count is still 1.
    QTest::qWait(300);
    EXPECT_EQ(controls.clicks, 1);
}

// The default button a reader is told of is the one drawn as the default: OK
// while a field has the focus, else the focused button.
TEST(AccessibleComponents, TheDefaultButtonFollowsTheFocusAsDrawn) {
    Controls controls;
    controls.widget->show();
    struct Case {
        const char* focused;
        const char* drawnDefault;
    };
    // Fields and buttons alternate, so the default has to go back to OK after another button had
    // it, as when Edit3 follows Button1.
    const Case cases[] = {{"Edit1", "OKBtn"}, {"CancelBtn", "CancelBtn"}, {"Button1", "Button1"},
                          {"Edit3", "OKBtn"}, {"HelpBtn", "HelpBtn"},     {"OKBtn", "OKBtn"}};
    const char* const buttons[] = {"OKBtn", "CancelBtn", "HelpBtn", "Button1"};
    for (const Case& c : cases) {
        controls.widget->findChild<QWidget*>(c.focused)->setFocus();
        // The window's focusWidget() is the child last given the focus, even while the window is
        // not the active one, so the test need not wait for activation.
        ASSERT_EQ(controls.widget->focusWidget(), controls.widget->findChild<QWidget*>(c.focused))
            << c.focused;
        // Asks all four buttons each time, so a button that keeps the default after losing the
        // focus is caught as well.
        for (const char* button : buttons) {
            EXPECT_EQ(bool(controls.Of(button).state().defaultButton), std::string(button) == c.drawnDefault)
                << button << " with " << c.focused << " focused";
        }
    }
}

TEST(AccessibleComponents, AReaderReadsAndEditsAField) {
    Controls controls;
    auto& edit = *controls.widget->findChild<TEdit*>("Edit1");
    edit.setText("7:30 pm");
    QAccessibleInterface& field = controls.Of("Edit1");
    QAccessibleTextInterface* text = field.textInterface();
    QAccessibleEditableTextInterface* editable = field.editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(field.text(QAccessible::Value), "7:30 pm");
    EXPECT_EQ(text->characterCount(), 7);
    // The end offset is exclusive: 2 to 4 takes the characters at 2 and 3, "30" out of "7:30 pm".
    EXPECT_EQ(text->text(2, 4), "30");
    EXPECT_TRUE(field.state().editable);

    text->setSelection(0, 0, 4);
    // Starts at -1, which no valid selection gives, so a call that writes nothing fails the
    // comparison.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 4));
    EXPECT_EQ(edit.selectedText(), "7:30");
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // The edits build on each other: "7:30 pm" becomes "8:15 pm", then "8:15" once offsets 4 to 7
    // are gone, then "08:15".
    editable->replaceText(0, 4, "8:15");
    editable->deleteText(4, 7);
    editable->insertText(0, "0");
    EXPECT_EQ(edit.text(), "08:15");
    editable->deleteText(3, 99);  // clamped to the text
    EXPECT_EQ(edit.text(), "08:");

    // Read-only has to hold for edits made through the interface too: the insert is ignored, and
    // the state no longer says editable.
    edit.setReadOnly(true);
    editable->insertText(0, "x");
    EXPECT_EQ(edit.text(), "08:");
    EXPECT_FALSE(field.state().editable);
}

TEST(AccessibleComponents, FormsAreAFrameOrADialogNamedByTheirCaption) {
    InstallAccessibleFactory();
    // Declared before the forms that are given them, so both are destroyed after the forms.
    FakeTimerService timers;
    ClockHandlers handlers;
    const auto clock = LoadForm(ClockLayout(), handlers.registry, &timers);
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(clock.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Dovrenix");

    QByteArray dialogLayout = ClockLayout();
    // Only the border style differs from the clock's layout, so the style alone turns the role
    // from Window into Dialog. If the text to replace were not in the layout, nothing would change
    // and the role check below would fail.
    dialogLayout.replace(R"("BorderStyle": "bsSingle")", R"("BorderStyle": "bsDialog")");
    const auto dialog = LoadForm(dialogLayout, handlers.registry, &timers);
    // Set after loading, so the name has to follow the window's current title and not the caption
    // in the layout.
    dialog->setWindowTitle("About");
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    EXPECT_EQ(box->text(QAccessible::Name), "About");
}

}  // namespace
