/*
 * Loads small JSON layouts into live forms and checks both the result and the exact text of the
 * error when a load is refused. Most cases start from one known clock layout and change a single
 * piece of its text, so the outcome can be put down to that piece. Handlers are counted by a
 * registry and timers come from a fake service that a test can make refuse or fire by hand.
 * Parsing on its own is tested apart from building, because its errors carry a place in the text
 * where later ones name a component and a property.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/Errors.h"
#include "platform/components/TLabel.h"
#include "platform/components/TMainMenu.h"
#include "platform/components/TMenuItem.h"
#include "platform/components/TTimer.h"
#include "platform/layout/LayoutLoader.h"
#include "tests/support/FormLoading.h"
#include "tests/support/doubles/FakeTimerService.h"

namespace {

// Turns a load into a string that can be compared: the message of the read error, or a marker that
// equals no expected message. Exceptions of other types are not caught here, so they fail the
// calling test.
std::string LoadError(const QByteArray& text, FakeTimerService& timers, const HandlerRegistry& handlers) {
    try {
        // The form lives only inside the try block, so one that does load is destroyed before the
        // marker is returned.
        auto form = LoadForm(text, handlers, &timers);
    } catch (const EReadError& error) {
        return error.Message();
    }
    return "(loaded)";
}

TEST(LayoutLoader, WrongPropertiesRaiseReadErrorsNamingComponentAndProperty) {
    struct Case {
        const char* why;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each row swaps one piece of the clock layout. The replacement changes every occurrence, so
    // some pieces carry a neighbouring member, as the label's colour does with "Alignment", to tie
    // the edit to one component. The interval row uses 65536 because 65535 is the largest value
    // that 16 unsigned bits hold.
    const Case cases[] = {
        {"unknown property of a control", R"("WordWrap": false)", R"("WordWrap": false, "Colour": "clRed")",
         "Error reading Label1.Colour: Property does not exist"},
        {"unknown property of the form", R"("HelpContext": 1)", R"("HelpContext": 1, "Colour": "clRed")",
         "Error reading Form1.Colour: Property does not exist"},
        {"number given as text", R"("Left": 32)", R"("Left": "32")",
         "Error reading Label1.Left: Invalid property value"},
        {"fraction for an integer", R"("Top": 8,)", R"("Top": 8.5,)",
         "Error reading Label1.Top: Invalid property value"},
        {"number for a boolean", R"("AutoSize": true)", R"("AutoSize": 1)",
         "Error reading Label1.AutoSize: Invalid property value"},
        {"unknown enumeration value", R"("taCenter")", R"("taMiddle")",
         "Error reading Label1.Alignment: Invalid property value"},
        {"unknown set member", R"("biMinimize"])", R"("biClose"])",
         "Error reading Form1.BorderIcons: Invalid property value"},
        {"unknown colour", R"("Color": "clBtnFace", "Alignment")", R"("Color": "clPink", "Alignment")",
         "Error reading Label1.Color: Invalid property value"},
        {"unknown font style", R"(["fsBold"])", R"(["fsWide"])",
         "Error reading Label1.Font.Style: Invalid property value"},
        {"unknown font part", R"("Height": -29,)", R"("Size": 22,)",
         "Error reading Label1.Font.Size: Property does not exist"},
        {"font height of the wrong type", R"("Height": -29,)", R"("Height": "-29",)",
         "Error reading Label1.Font.Height: Invalid property value"},
        {"menu naming no component", R"("Menu": "MainMenu1")", R"("Menu": "MainMenu9")",
         "Error reading Form1.Menu: Component MainMenu9 not found"},
        {"active control naming no component", R"("HelpContext": 1)",
         R"("HelpContext": 1, "ActiveControl": "Edit1")",
         "Error reading Form1.ActiveControl: Component Edit1 not found"},
        {"negative help context", R"("HelpContext": 1)", R"("HelpContext": -1)",
         "Error reading Form1.HelpContext: Invalid property value"},
        {"unknown kind", R"("kind": "TTimer")", R"("kind": "TStopwatch")",
         "Error reading Timer1.kind: Class TStopwatch not found"},
        {"handler the form lacks", R"("OnTimer": "Timer1Timer")", R"("OnTimer": "Timer2Timer")",
         "Error reading Timer1.OnTimer: Handler Timer2Timer not found"},
        {"event the component lacks", R"("OnTimer": "Timer1Timer")", R"("OnClick": "Timer1Timer")",
         "Error reading Timer1.OnClick: Property does not exist"},
        {"interval beyond 16 bits", R"("Interval": 1000)", R"("Interval": 65536)",
         "Error reading Timer1.Interval: Invalid property value"},
        {"negative interval", R"("Interval": 1000)", R"("Interval": -1)",
         "Error reading Timer1.Interval: Invalid property value"},
        {"two components of one name", R"("name": "N2")", R"("name": "N1")",
         "Error reading N1.name: A component named N1 already exists"},
        {"menu item outside a menu", R"("kind": "TTimer")", R"("kind": "TMenuItem")",
         "Error reading Timer1.Parent: Menu item outside a menu"},
    };
    for (const Case& c : cases) {
        // A new service and registry for each row keep a refused load from affecting the next one.
        FakeTimerService timers;
        ClockHandlers handlers;
        QByteArray text = ClockLayout();
        // Without this check a piece that no longer occurs in the layout would leave the text
        // unchanged, and the row would fail with a misleading "(loaded)". Being an assertion, it
        // also ends the test, so later rows do not run.
        ASSERT_TRUE(text.contains(c.from)) << c.why;
        text.replace(c.from, c.to);
        EXPECT_EQ(LoadError(text, timers, handlers.registry), c.expected) << c.why;
    }
}

TEST(LayoutLoader, RefusedTimerIsReportedAgainstOnTimerAndLeavesNoTimer) {
    FakeTimerService timers;
    // The refusal has to be set before the load, since the timer is asked for while the form is
    // being built.
    timers.Refuse(true);
    ClockHandlers handlers;
    EXPECT_EQ(LoadError(ClockLayout(), timers, handlers.registry),
              "Error reading Timer1.OnTimer: Not enough timers available");
    EXPECT_EQ(timers.LiveCount(), 0);
}

TEST(LayoutLoader, ATimerWithAnUnknownPropertyIsReportedForItAndAsksForNoTimer) {
    // The node's own fault comes first: the system timer is asked for only
    // once every property has been read, refused or not.
    for (const bool refused : {false, true}) {
        FakeTimerService timers;
        timers.Refuse(refused);
        ClockHandlers handlers;
        QByteArray text = ClockLayout();
        // The closing brace belongs to the searched text so that the unknown property lands behind
        // Interval. The timer's valid properties have then all been read when the fault is met,
        // and a loader that asked for the timer as soon as it knew the interval would be caught.
        const QByteArray from = R"("Interval": 1000 })";
        ASSERT_TRUE(text.contains(from));
        text.replace(from, R"("Interval": 1000, "Colour": "clRed" })");
        // In the refused run this also shows which error wins: the message names Colour, not
        // OnTimer.
        EXPECT_EQ(LoadError(text, timers, handlers.registry),
                  "Error reading Timer1.Colour: Property does not exist")
            << "refused " << refused;
        // With refusal on, no timer would be live in any case, so the requests themselves are
        // checked rather than the live count.
        EXPECT_TRUE(timers.Calls().empty()) << "refused " << refused;
    }
}

TEST(LayoutLoader, MalformedTextIsReadErrorWithPlace) {
    struct Case {
        const char* why;
        const char* text;
        const char* expected;
    };
    // Lines and columns count from 1 and point at the character that cannot be accepted. In the
    // first row the comma is column 35 and the brace after it column 36, where a member name
    // should start. In the unterminated string the line break itself is column 17. For a duplicate
    // the place is the opening quote of the second name. Faults in a well-formed text name the
    // component instead, and its kind when it has no name.
    const Case cases[] = {
        {"trailing comma", R"({"kind": "TForm1", "name": "Form1",})",
         "Error reading Layout.Text: Invalid layout text (line 1, column 36: member name expected)"},
        {"unterminated string", "{\"kind\": \"TForm1\n",
         "Error reading Layout.Text: Invalid layout text (line 1, column 17: control character in a string)"},
        {"text after the end", R"({"kind": "TForm1", "name": "Form1"} x)",
         "Error reading Layout.Text: Invalid layout text (line 1, column 37: text after the end)"},
        {"empty text", "",
         "Error reading Layout.Text: Invalid layout text (line 1, column 1: unexpected end of text)"},
        {"not an object", "[1]",
         "Error reading Layout.Text: Invalid layout text (component: object expected)"},
        {"duplicate member", R"({"kind": "TForm1", "kind": "TForm2"})",
         "Error reading Layout.Text: Invalid layout text (line 1, column 20: duplicate member \"kind\")"},
        {"no kind", R"({"name": "Form1"})", "Error reading Form1.kind: Component kind missing"},
        {"no name", R"({"kind": "TForm1"})", "Error reading TForm1.name: Component name missing"},
        {"unknown part of a node", R"({"kind": "TForm1", "name": "Form1", "props": {}})",
         "Error reading Form1.props: Property does not exist"},
        {"event bound to a non-name", R"({"kind": "TForm1", "name": "Form1", "events": {"OnCreate": 1}})",
         "Error reading Form1.OnCreate: Invalid property value"},
    };
    for (const Case& c : cases) {
        std::string message = "(parsed)";
        try {
            // Only the parser runs here, so these cases need neither handlers nor a timer service.
            ParseLayoutText(c.text);
        } catch (const EReadError& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, c.expected) << c.why;
    }
}

TEST(LayoutLoader, PropertiesAndEventsKeepFileOrder) {
    // The names run against alphabetical order at every level, Zeta before Alpha and OnShow before
    // OnCreate, so a parser that kept members in a sorted map, as QJsonObject does, would fail.
    const LayoutNode node = ParseLayoutText(R"({"kind": "TForm1", "name": "Form1",
        "properties": {"Zeta": 1, "Alpha": "a\u0026b", "Mid": [true, null]},
        "events": {"OnShow": "B", "OnCreate": "A"},
        "children": [{"kind": "TLabel", "name": "Label2"}, {"kind": "TLabel", "name": "Label1"}]})");
    ASSERT_EQ(node.properties.size(), 3);
    EXPECT_EQ(node.properties[0].first, "Zeta");
    EXPECT_EQ(node.properties[1].first, "Alpha");
    EXPECT_EQ(node.properties[1].second.toString(), "a&b");
    EXPECT_EQ(node.properties[2].first, "Mid");
    ASSERT_EQ(node.events.size(), 2);
    EXPECT_EQ(node.events[0], (QPair<QString, QString>("OnShow", "B")));
    EXPECT_EQ(node.events[1], (QPair<QString, QString>("OnCreate", "A")));
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0].name, "Label2");
    EXPECT_EQ(node.children[1].name, "Label1");
}

TEST(LayoutLoader, ClockWindowPropertiesAreApplied) {
    FakeTimerService timers;
    ClockHandlers handlers;
    auto form = LoadForm(ClockLayout(), handlers.registry, &timers);
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "Dovrenix");
    EXPECT_EQ(form->HelpContext(), 1u);
    // The number must arrive as an unsigned property, not merely as one that compares equal to 1.
    EXPECT_EQ(form->property("HelpContext").typeId(), QMetaType::UInt);
    EXPECT_EQ(form->DesignLeft(), 200);
    EXPECT_EQ(form->DesignTop(), 99);
    EXPECT_EQ(form->Position(), TPosition::poDesigned);
    EXPECT_EQ(form->ClientArea()->size(), QSize(215, 49));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // The form's background follows the application's button colour, not the window colour a plain
    // widget would have.
    EXPECT_EQ(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    ASSERT_NE(form->MenuBar(), nullptr);
    // The menu bar is the named component itself, so changing either one changes the other.
    EXPECT_EQ(form->MenuBar(), &form->Component<TMainMenu>("MainMenu1"));
    // The outer size is the menu bar plus the client area, fixed.
    form->show();
    // Geometry is settled only once the show and layout events have been handled, so the positions
    // below are read after this.
    QApplication::processEvents();
    // QRect::bottom() is the last row inside the rectangle: a bar 20 pixels high at 0 has its
    // bottom at 19, and the client area starts at 20.
    EXPECT_EQ(form->ClientArea()->geometry().top(), form->MenuBar()->geometry().bottom() + 1);
    EXPECT_EQ(form->size(), QSize(215, 49 + form->MenuBar()->height()));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // The form's creation handler is handed to its owner, not run by the loader.
    EXPECT_EQ(handlers.calls.value("FormCreate"), 0);
    ASSERT_TRUE(form->EventHandler("OnCreate"));
    // The stored handler takes its sender as an argument, so the caller passes the form. Up to
    // here the count is 0, which proves that loading did not run it.
    form->EventHandler("OnCreate")(form.get());
    EXPECT_EQ(handlers.calls.value("FormCreate"), 1);
    // An event without a binding gives an empty handler, which a caller has to test before calling
    // it.
    EXPECT_FALSE(form->EventHandler("OnShow"));
}

TEST(LayoutLoader, DialogFrameHasNoMinimiseBoxAndIsCentred) {
    FakeTimerService timers;
    // The layout binds no events, so an empty registry is enough.
    HandlerRegistry none;
    auto form = LoadForm(R"({"kind": "TAboutBox", "name": "AboutBox", "properties": {
        "Caption": "About", "BorderStyle": "bsDialog", "BorderIcons": ["biSystemMenu", "biMinimize"],
        "ClientWidth": 298, "ClientHeight": 213, "Position": "poScreenCenter", "HelpContext": 4,
        "Font": {"Name": "MS Sans Serif", "Height": -11}, "TextHeight": 13}})",
                         none, &timers);
    // The layout lists biMinimize, yet the dialog border style overrides it and the button stays
    // away.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->Position(), TPosition::poScreenCenter);
    EXPECT_EQ(form->HelpContext(), 4u);
    EXPECT_EQ(form->MenuBar(), nullptr);
    EXPECT_EQ(form->ClientArea()->size(), QSize(298, 213));
    EXPECT_EQ(form->font().family(), "Liberation Sans");
}

TEST(LayoutLoader, ActiveControlIsResolvedAfterTheControlsAreBuiltAndTakesTheFocus) {
    FakeTimerService timers;
    HandlerRegistry none;
    // ActiveControl names the second edit on purpose: focus that simply fell to the first control
    // would not pass. The name also stands in the form's own properties, ahead of the children it
    // refers to.
    auto form = LoadForm(R"({"kind": "TDialog", "name": "Dialog", "properties": {
        "ActiveControl": "Edit2", "ClientWidth": 200, "ClientHeight": 80},
        "children": [{"kind": "TEdit", "name": "Edit1", "properties": {"Left": 8, "Top": 8}},
                     {"kind": "TEdit", "name": "Edit2", "properties": {"Left": 8, "Top": 40}}]})",
                         none, &timers);
    QWidget& edit = form->Component<QWidget>("Edit2");
    EXPECT_EQ(form->ActiveControl(), &edit);
    form->show();
    // QApplication::focusWidget() gives a widget only while one of the application's windows is
    // active, so the form is made active first.
    QApplication::setActiveWindow(form.get());
    // Focus may arrive some events later. The bound of 20 rounds lets a form that never gets it
    // fail the next check instead of hanging the run.
    for (int i = 0; i < 20 && QApplication::focusWidget() != &edit; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &edit);
}

TEST(LayoutLoader, CheckedLookupNamesTheMissingOrMistypedComponent) {
    FakeTimerService timers;
    ClockHandlers handlers;
    auto form = LoadForm(ClockLayout(), handlers.registry, &timers);
    EXPECT_EQ(form->Component<TLabel>("Label1").objectName(), "Label1");
    // Runs a lookup and gives its error text. The marker at the end shows that the lookup found
    // something it should not have.
    auto message = [&](auto lookup) {
        try {
            lookup();
        } catch (const EReadError& error) {
            return error.Message();
        }
        return std::string("(found)");
    };
    EXPECT_EQ(message([&] { form->Component<TLabel>("Label2"); }),
              "Error reading Form1.Label2: Component not found");
    // Timer1 exists but is no label. A component of the wrong type gives the same error as a
    // missing one, so callers cannot tell the two apart by the message.
    EXPECT_EQ(message([&] { form->Component<TLabel>("Timer1"); }),
              "Error reading Form1.Timer1: Component not found");
}

TEST(LayoutLoader, TimerIsCreatedAtLoadWithItsIntervalAndTicksItsHandler) {
    struct Case {
        const char* why;
        const char* from;
        const char* to;
        std::size_t created;
        std::uint16_t interval;
    };
    // A system timer is asked for only when the component is enabled, has an interval above zero
    // and has a bound handler. Each of the last three rows takes away one of these conditions, and
    // their interval column is never compared.
    const Case cases[] = {
        {"the clock's second", "", "", 1, 1000},
        {"another interval", R"("Interval": 1000)", R"("Interval": 250)", 1, 250},
        {"disabled", R"("Enabled": true)", R"("Enabled": false)", 0, 0},
        {"zero interval", R"("Interval": 1000)", R"("Interval": 0)", 0, 0},
        {"unbound", R"("events": { "OnTimer": "Timer1Timer" })", R"("events": {})", 0, 0},
    };
    for (const Case& c : cases) {
        // Declared before the form, so they are destroyed after it: the form's timer still has its
        // service and its handlers when the form goes away at the end of a pass.
        FakeTimerService timers;
        ClockHandlers handlers;
        QByteArray text = ClockLayout();
        ASSERT_TRUE(text.contains(c.from)) << c.why;
        text.replace(c.from, c.to);
        auto form = LoadForm(text, handlers.registry, &timers);
        // This has to stop the test on a mismatch, because the first recorded call is read by
        // index below.
        ASSERT_EQ(timers.Calls().size(), c.created) << c.why;
        if (c.created == 0)
            continue;
        EXPECT_EQ(timers.Calls()[0].intervalMs, c.interval) << c.why;
        EXPECT_TRUE(timers.Fire());
        EXPECT_TRUE(timers.Fire());
        EXPECT_EQ(handlers.calls.value("Timer1Timer"), 2) << c.why;
        // The sender handed to the handler is the timer component, not the form that holds it.
        EXPECT_EQ(handlers.lastSender.value("Timer1Timer"), &form->Component<TTimer>("Timer1")) << c.why;
        // Destroying the form early, while the service still exists, makes it possible to see that
        // its timer was given back.
        form.reset();
        EXPECT_EQ(timers.LiveCount(), 0) << "the timer stops with its window: " << c.why;
    }
}

}  // namespace
