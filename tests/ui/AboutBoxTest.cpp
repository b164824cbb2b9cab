/*
 * Drives the real About box through the program harness and checks its layout, placement, focus,
 * keys, closing and help request. The checks run inside the body handed to Run or RunWithHelp,
 * because the windows that the globals Form1, AboutBox and BtnRightDlg point to are created by the
 * start sequence. Tests that need the box open go through ShowAboutBox, which calls the clock
 * window's own menu handler and then waits for activation. Table-driven tests make a new harness
 * for each row, so a box closed or moved by one row does not affect the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "help/InstalledHelp.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TImage.h"
#include "platform/components/TLabel.h"
#include "platform/components/TMenuItem.h"
#include "platform/components/TPanel.h"
#include "platform/services/IHelpEngine.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/WaitFor.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

namespace {

// Shows the box the way Help > About does and waits until it is active.
bool ShowAboutBox() {
    Form1->About1Click(Form1->Controls().About1);
    // Activation arrives through the event loop, so being visible is not enough for the focus and
    // key checks that follow. The result is false when the box is still not active after WaitFor's
    // default 3000 ms.
    return WaitUntilActive(AboutBox);
}

// topLevelWidgets also lists hidden windows, so a second box is counted even if it was never
// shown.
int TopLevelAboutBoxes() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<TAboutBox*>(widget) != nullptr;
    return count;
}

// The caption the layout file itself gives a control, before any handler runs.
QString LayoutCaption(const QString& control) {
    // Reads the layout resource directly, so it needs no harness and no window.
    QFile file(TAboutBox::LayoutResource);
    // The bracketed texts here and below are returned in place of a caption, so a failed
    // comparison prints what went wrong.
    if (!file.open(QIODevice::ReadOnly))
        return "<no layout>";
    // A named std::function lets the lambda call itself for a depth-first search. A null string
    // means the control is not in this subtree and the search goes on; a control without a caption
    // gives "<no caption>", which is not null and ends it.
    std::function<QString(const QJsonObject&)> find = [&](const QJsonObject& node) -> QString {
        if (node["name"].toString() == control)
            return node["properties"].toObject()["Caption"].toString("<no caption>");
        for (const auto& child : node["children"].toArray())
            if (QString found = find(child.toObject()); !found.isNull())
                return found;
        return QString();
    };
    // Text that is not valid JSON gives an empty object, and so the same null string as an unknown
    // control name.
    return find(QJsonDocument::fromJson(file.readAll()).object());
}

TEST(AboutBoxTest, WindowSettingsAndLayoutTable) {
    ProgramHarness program;
    program.Run([&](TApplication&) {
        // A fatal assertion returns from this lambda only; control then goes back to Run.
        ASSERT_NE(AboutBox, nullptr);
        EXPECT_FALSE(AboutBox->isVisible()) << "created hidden";
        EXPECT_EQ(AboutBox->windowTitle(), "About");
        EXPECT_EQ(AboutBox->ClientArea()->size(), QSize(298, 213));
        EXPECT_EQ(AboutBox->HelpContext(), 4u);
        EXPECT_EQ(AboutBox->Position(), TPosition::poScreenCenter);
        const Qt::WindowFlags flags = AboutBox->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(AboutBox->minimumSize(), AboutBox->maximumSize()) << "not resizable";

        // Geometry is relative to the parent. The icon at (8, 16) in the panel, itself at (8, 8),
        // therefore lies at (16, 24) in the client area.
        struct Row {
            QWidget* control;
            QWidget* parent;
            QRect geometry;
            QString text;  // empty for the panel and the image
        };
        QWidget* client = AboutBox->ClientArea();
        const TAboutBox::Ui& box = AboutBox->Controls();
        const std::vector<Row> rows = {
            {box.Panel1, client, {8, 8, 281, 161}, {}},
            {box.ProgramIcon, box.Panel1, {8, 16, 33, 33}, {}},
            {box.ProductName, box.Panel1, {88, 16, 80, 13}, "Dovrenix"},
            {box.Version, box.Panel1, {88, 40, 65, 13}, "Version 1.0"},
            {box.Copyright, box.Panel1, {8, 80, 265, 13}, TAboutBox::CopyrightNotice()},
            {box.Comments, box.Panel1, {8, 104, 265, 17}, "Quenfold Software"},
            {box.OKButton, client, {111, 178, 77, 27}, "OK"},
        };
        for (const Row& row : rows) {
            ASSERT_NE(row.control, nullptr);
            const std::string name = row.control->objectName().toStdString();
            EXPECT_EQ(row.control->parentWidget(), row.parent) << name;
            EXPECT_EQ(row.control->geometry(), row.geometry) << name;
            // The casts choose the caption check by type. The panel and the image match neither,
            // so only their parent and geometry are compared.
            if (auto* label = qobject_cast<TLabel*>(row.control)) {
                EXPECT_EQ(label->Caption(), row.text) << name;
            }
            if (auto* button = qobject_cast<TBitBtn*>(row.control)) {
                EXPECT_EQ(button->Caption(), row.text) << name;
            }
            if (row.text.isEmpty())
                continue;
            // Labels and button: the bold 8-point stand-in, 11 pixels high.
            const QFont font = row.control->font();
            EXPECT_TRUE(font.bold()) << name;
            // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
            EXPECT_EQ(font.pixelSize(), 11) << name;
            EXPECT_EQ(font.family(), QFont("Liberation Sans").family()) << name;
        }
        EXPECT_TRUE(box.Comments->WordWrap());
        EXPECT_EQ(box.Panel1->BevelOuter(), TPanelBevel::bvLowered);
        EXPECT_EQ(box.Panel1->BevelInner(), TPanelBevel::bvRaised);
        EXPECT_EQ(box.Panel1->BevelWidth(), 1);
        EXPECT_EQ(box.ProgramIcon->PictureName(), "MAINICON");
        EXPECT_TRUE(box.ProgramIcon->Stretch());
        EXPECT_EQ(box.ProgramIcon->accessibleName(), "Wekkary") << "a screen reader's name for the icon";
        EXPECT_EQ(box.OKButton->Kind(), TBitBtnKind::bkOK);
        EXPECT_TRUE(box.OKButton->Default());
        EXPECT_FALSE(box.OKButton->Cancel());
        EXPECT_EQ(box.OKButton->Margin(), 2);
        EXPECT_EQ(box.OKButton->Spacing(), -1);
        // The box has not been shown yet, so this checks the control chosen in advance to get the
        // focus, not the focus itself.
        EXPECT_EQ(AboutBox->ActiveControl(), box.OKButton);
    });
}

TEST(AboutBoxTest, CopyrightLineReplacesThePlaceholderAndFitsTheLabel) {
    // Together with the check of the running box below, this shows that the notice is set by code
    // and does not come from the layout.
    EXPECT_EQ(LayoutCaption("Copyright"), "Copyright") << "the layout keeps the placeholder";
    ProgramHarness program;
    program.Run([&](TApplication&) {
        TLabel* copyright = AboutBox->Controls().Copyright;
        EXPECT_EQ(copyright->Caption(), TAboutBox::CopyrightNotice());
        EXPECT_NE(copyright->Caption(), "Copyright");
        EXPECT_TRUE(copyright->Caption().startsWith(QStringLiteral("Copyright \u00A9 ")));
        EXPECT_FALSE(copyright->Caption().contains('\n')) << "one line";
        // Measured in the label's own font, since bold text runs wider. The limit of 265 is the
        // label's width in the layout table.
        const int width = QFontMetrics(copyright->font()).horizontalAdvance(copyright->Caption());
        std::printf("copyright notice: %d of 265 pixels\n", width);
        EXPECT_LE(width, 265);
        EXPECT_EQ(copyright->width(), 265) << "the label does not grow to fit";
    });
}

TEST(AboutBoxTest, FirstShowingCentresItLaterShowingsKeepWhereItWasMoved) {
    ProgramHarness program;
    program.Run([&](TApplication&) {
        ASSERT_TRUE(ShowAboutBox());
        const QRect screen = AboutBox->screen()->geometry();
        const QRect outer = AboutBox->frameGeometry();
        // Centring uses the whole screen and the outer frame: a frame 300 wide on a screen 800
        // wide starts at (800 - 300) / 2 = 250. A frame larger than the screen would give a
        // negative start, which is held at 0.
        EXPECT_EQ(outer.left(), std::max(0, (screen.width() - outer.width()) / 2));
        EXPECT_EQ(outer.top(), std::max(0, (screen.height() - outer.height()) / 2));
        // The first showing turns poScreenCenter into poDesigned, which goes with later showings
        // leaving the position alone.
        EXPECT_EQ(AboutBox->Position(), TPosition::poDesigned);

        AboutBox->move(37, 41);
        // Read back instead of assuming (37, 41), so the later comparison uses the position the
        // window really took.
        const QPoint moved = AboutBox->pos();
        AboutBox->OKButtonClick(AboutBox->Controls().OKButton);
        EXPECT_FALSE(AboutBox->isVisible());
        ASSERT_TRUE(ShowAboutBox());
        EXPECT_EQ(AboutBox->pos(), moved) << "not centred again";
        EXPECT_EQ(AboutBox->Controls().Copyright->Caption(), TAboutBox::CopyrightNotice())
            << "kept while hidden";
    });
}

TEST(AboutBoxTest, AboutWhileTheBoxIsOpenOnlyBringsItToTheFront) {
    ProgramHarness program;
    program.Run([&](TApplication&) {
        ASSERT_TRUE(ShowAboutBox());
        AboutBox->move(50, 60);
        const QPoint moved = AboutBox->pos();
        // The clock window must be active first; otherwise the wait in ShowAboutBox would succeed
        // at once and prove nothing.
        ASSERT_TRUE(Activate(*Form1));
        ASSERT_TRUE(ShowAboutBox()) << "the open box becomes the active window";
        EXPECT_EQ(AboutBox->pos(), moved);
        EXPECT_EQ(TopLevelAboutBoxes(), 1);
        EXPECT_EQ(AboutBox->focusWidget(), AboutBox->Controls().OKButton);
    });
}

TEST(AboutBoxTest, OkButtonHasTheFocusWheneverTheBoxIsActive) {
    ProgramHarness program;
    program.Run([&](TApplication&) {
        ASSERT_TRUE(ShowAboutBox());
        EXPECT_EQ(QApplication::focusWidget(), AboutBox->Controls().OKButton) << "at the first showing";
        ASSERT_TRUE(Activate(*Form1));
        // Cleared while the box is in the background, so the box cannot pass merely by keeping its
        // old focus widget; activation has to give the focus back to the button.
        AboutBox->Controls().OKButton->clearFocus();
        ASSERT_TRUE(Activate(*AboutBox));
        EXPECT_TRUE(WaitFor([] { return QApplication::focusWidget() == AboutBox->Controls().OKButton; }))
            << "back from the clock window";
        AboutBox->OKButtonClick(AboutBox->Controls().OKButton);
        ASSERT_TRUE(ShowAboutBox());
        EXPECT_EQ(QApplication::focusWidget(), AboutBox->Controls().OKButton) << "at a later showing";
    });
}

TEST(AboutBoxTest, KeysThatCloseTheBoxAndKeysThatDoNot) {
    struct Row {
        const char* why;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool focusOnWindow;  // no control has the focus
        bool closes;
    };
    const Row rows[] = {
        {"Enter presses the default button", Qt::Key_Return, Qt::NoModifier, false, true},
        {"the keypad's Enter too", Qt::Key_Enter, Qt::KeypadModifier, false, true},
        {"Enter with no control focused", Qt::Key_Return, Qt::NoModifier, true, true},
        {"Space presses the focused button", Qt::Key_Space, Qt::NoModifier, false, true},
        {"Escape: there is no cancel button", Qt::Key_Escape, Qt::NoModifier, false, false},
        {"Escape with no control focused", Qt::Key_Escape, Qt::NoModifier, true, false},
        {"Ctrl+Enter is not Enter", Qt::Key_Return, Qt::ControlModifier, false, false},
        {"Alt+Enter is not Enter", Qt::Key_Return, Qt::AltModifier, false, false},
        {"a letter no control answers to", Qt::Key_X, Qt::NoModifier, false, false},
    };
    for (const Row& row : rows) {
        // Made anew for each row, since a key that closes the box would leave it hidden for the
        // next one.
        ProgramHarness program;
        program.Run([&](TApplication&) {
            ASSERT_TRUE(ShowAboutBox()) << row.why;
            QWidget* target = AboutBox->Controls().OKButton;
            if (row.focusOnWindow) {
                AboutBox->Controls().OKButton->clearFocus();
                // keyClick delivers to the widget it is given, so the key has to be sent to the
                // window itself to act as if no control had the focus.
                target = AboutBox;
            }
            QTest::keyClick(target, row.key, row.modifiers);
            // Handles what the key may have queued before the box's visibility is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(AboutBox->isVisible(), !row.closes) << row.why;
            EXPECT_TRUE(Form1->isVisible()) << row.why << ": the program goes on";
        });
    }
}

TEST(AboutBoxTest, ClosingTheActiveBoxActivatesTheWindowBehindIt) {
    struct Row {
        const char* why;
        bool dialogInFront;
        std::function<void()> close;
    };
    // The lambdas read AboutBox when they are called. The table is built before any harness has
    // run, so storing the pointer here would be too early.
    const std::vector<Row> rows = {
        {"OK, the clock window behind", false,
         [] { AboutBox->OKButtonClick(AboutBox->Controls().OKButton); }},
        {"the system menu's Close or Alt+F4", false, [] { AboutBox->close(); }},
        {"OK, the alarm dialog in front of the clock window", true,
         [] { AboutBox->OKButtonClick(AboutBox->Controls().OKButton); }},
    };
    for (const Row& row : rows) {
        ProgramHarness program;
        program.Run([&](TApplication&) {
            QWidget* expected = Form1;
            if (row.dialogInFront) {
                // Shown and activated before the About box, so that the dialog, not the clock
                // window, is the one directly behind it.
                BtnRightDlg->Show();
                ASSERT_TRUE(WaitUntilActive(BtnRightDlg)) << row.why;
                expected = BtnRightDlg;
            }
            ASSERT_TRUE(ShowAboutBox()) << row.why;
            row.close();
            EXPECT_FALSE(AboutBox->isVisible()) << row.why;
            EXPECT_TRUE(WaitUntilActive(expected)) << row.why << ": active is " << ActiveWindowName();
            EXPECT_TRUE(Form1->isVisible()) << row.why;
        });
    }
}

TEST(AboutBoxTest, F1AsksForHelpOnContextFour) {
    ProgramHarness program;
    program.RunWithHelp([&](TApplication&) {
        ASSERT_TRUE(ShowAboutBox());
        // Drops requests recorded while the box was being opened, so that the single call expected
        // below is the one from F1.
        program.services.help.Clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        const auto& calls = program.services.help.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].command, HELP_CONTEXT);
        // The same number as the box's HelpContext in the settings test; the two must change
        // together.
        EXPECT_EQ(calls[0].data, 4u);
        EXPECT_EQ(calls[0].fileName, "WEKKARY.HLP");
        EXPECT_EQ(calls[0].window, Form1) << "help is asked for on behalf of the clock window";
        EXPECT_TRUE(AboutBox->isVisible()) << "the box stays open";
    });
}

}  // namespace
