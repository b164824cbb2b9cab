/*
 * Builds dialog controls from layout text and checks their geometry, drawing, focus behaviour and
 * click routing. Build parses the text, registers the standard components and creates the controls
 * under a fresh window; Find then fetches one by type and name. Clicks and help requests land in
 * vectors of the same Built object, so a test can act on a control and read back which callback
 * ran. Drawing is checked on pixels of grabbed images, and the focus tests must activate the
 * window first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/Errors.h"
#include "platform/components/RegisterStandardComponents.h"
#include "platform/components/TBevel.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"
#include "tests/support/WaitFor.h"

namespace {

// Builds the children of a layout text onto a fresh window.
struct Built {
    // Found controls are descendants of this window and die with it, so references from Find and
    // the pointers recorded below are valid only while the Built object lives.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<QObject*> helpRequests;
    std::vector<QObject*> clicks;
    HandlerRegistry handlers;
};

// Takes the children as comma-separated JSON objects without the surrounding brackets, and pastes
// them into the array of an otherwise empty form.
std::unique_ptr<Built> Build(const char* children, double scale = 1.0) {
    auto built = std::make_unique<Built>();
    // The callbacks capture this address and the context points at the handlers inside the object.
    // Built therefore lives on the heap: returning the unique_ptr moves ownership but not the
    // object, whereas a Built returned by value could leave them dangling.
    Built* raw = built.get();
    built->handlers.insert("ButtonClick", [raw](QObject* sender) { raw->clicks.push_back(sender); });
    const QByteArray text =
        QByteArray(R"({"kind": "TForm", "name": "Form", "properties": {}, "children": [)") + children + "]}";
    const LayoutNode root = ParseLayoutText(text);
    ComponentRegistry registry;
    RegisterStandardComponents(registry);
    BuildContext context;
    context.parent = built->window.get();
    context.form = built->window.get();
    context.handlers = &built->handlers;
    context.scale = scale;
    context.contextHelp = [raw](QObject* control) { raw->helpRequests.push_back(control); };
    BuildLayoutChildren(root, registry, context);
    return built;
}

// Throws instead of returning null, so a misspelt name or a control of the wrong type fails the
// test with the name in the message rather than crashing on a dereference.
template <class T>
T& Find(const Built& built, const char* name) {
    auto* found = built.window->findChild<T*>(name);
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// The bitmap buttons carry no Caption, so their text has to come from Kind. HelpBtn is bound to
// ButtonClick like the others, which lets a test show that its handler is not run.
const char* const kButtons = R"(
  {"kind": "TBitBtn", "name": "OKBtn", "properties": {"Left": 300, "Top": 8, "Width": 77, "Height": 27,
     "Kind": "bkOK", "Margin": 2, "Spacing": -1, "TabOrder": 2}, "events": {"OnClick": "ButtonClick"}},
  {"kind": "TBitBtn", "name": "CancelBtn", "properties": {"Left": 300, "Top": 40, "Width": 77, "Height": 27,
     "Kind": "bkCancel", "Margin": 2, "Spacing": -1, "TabOrder": 3}, "events": {"OnClick": "ButtonClick"}},
  {"kind": "TBitBtn", "name": "HelpBtn", "properties": {"Left": 300, "Top": 72, "Width": 77, "Height": 27,
     "Kind": "bkHelp", "Margin": 2, "Spacing": -1, "TabOrder": 4}, "events": {"OnClick": "ButtonClick"}},
  {"kind": "TButton", "name": "Button1", "properties": {"Left": 300, "Top": 104, "Width": 77, "Height": 27,
     "Caption": "Clear &All", "TabOrder": 5}, "events": {"OnClick": "ButtonClick"}},
  {"kind": "TEdit", "name": "Edit1", "properties": {"Left": 104, "Top": 24, "Width": 177, "Height": 20,
     "Text": "", "TabOrder": 0}},
  {"kind": "TEdit", "name": "Edit2", "properties": {"Left": 104, "Top": 48, "Width": 177, "Height": 20,
     "Text": "7:30", "TabOrder": 1}},
  {"kind": "TBevel", "name": "Bevel1", "properties": {"Left": 8, "Top": 8, "Width": 281, "Height": 145,
     "Shape": "bsFrame", "Style": "bsLowered"}}
)";

TEST(TBitBtn, KindGivesCaptionDefaultCancelAndPictures) {
    struct Row {
        const char* name;
        const char* caption;
        bool isDefault;
        bool isCancel;
        // A null QChar means no mnemonic; otherwise the letter is expected in lower case, 'h' for
        // "&Help".
        QChar mnemonic;
    };
    const Row rows[] = {
        {"OKBtn", "OK", true, false, QChar()},
        {"CancelBtn", "Cancel", false, true, QChar()},
        {"HelpBtn", "&Help", false, false, QChar('h')},
    };
    auto built = Build(kButtons);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& button = Find<TBitBtn>(*built, row.name);
        EXPECT_EQ(button.Caption(), QString(row.caption));
        EXPECT_EQ(button.Default(), row.isDefault);
        EXPECT_EQ(button.Cancel(), row.isCancel);
        EXPECT_EQ(button.Mnemonic(), row.mnemonic);
        EXPECT_EQ(button.Glyph().size(), QSize(18, 18));
        EXPECT_EQ(button.DisabledGlyph().size(), QSize(18, 18));
        EXPECT_TRUE(button.Glyph().hasAlphaChannel());
        // The y is taken from the button itself because the three rows differ in Top; only left,
        // width and height are really checked here.
        EXPECT_EQ(button.geometry(), QRect(300, button.y(), 77, 27));
    }
}

TEST(TBitBtn, PictureAtMarginCentredVerticallyAndCaptionCentredRightOfIt) {
    auto built = Build(kButtons);
    for (const char* name : {"OKBtn", "CancelBtn", "HelpBtn"}) {
        SCOPED_TRACE(name);
        auto& button = Find<TBitBtn>(*built, name);
        const QRect glyph = button.GlyphRect();
        // Margin 2 fixes the left edge and (27 - 18) / 2 = 4 the top, so the picture covers
        // columns 2 to 19 and the caption search starts at column 20.
        EXPECT_EQ(glyph, QRect(2, (27 - 18) / 2, 18, 18));
        // The drawn caption (its dark pixels right of the picture) has equal
        // room left and right of it, between picture and right edge.
        const QImage image = button.grab().toImage();
        // The start values are reversed on purpose: if no dark pixel is found, maxX stays below
        // minX and the assertion after the loops stops the test before the rooms are computed from
        // them.
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        // The scan stays a few pixels inside the 77 x 27 face, so that the button's edges are not
        // counted as caption ink.
        for (int y = 4; y < 23; ++y) {
            for (int x = glyph.right() + 1; x < 73; ++x) {
                if (qGray(image.pixel(x, y)) >= 80)
                    continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        ASSERT_GE(maxX, minX) << "no caption drawn";
        const int leftRoom = minX - (glyph.right() + 1);
        // The last column of a 77 pixel wide button is 76, so this counts the columns right of the
        // ink, as leftRoom counts those between picture and ink.
        const int rightRoom = 76 - maxX;
        // The ink of a text is a little narrower than its box: allow a few pixels.
        EXPECT_LE(std::abs(leftRoom - rightRoom), 4) << leftRoom << " vs " << rightRoom;
        // Row 13 is the middle of the 27 rows, 0 to 26.
        EXPECT_LE(std::abs((minY + maxY) / 2 - 13), 2) << minY << ".." << maxY;
    }
}

// Arrange is called without a button, on plain sizes, so the results do not depend on a font or
// style. A spacing of -1 centres the caption in the room right of the picture; a margin of -1
// centres picture, gap and caption as one block.
TEST(TBitBtn, ArrangeFollowsMarginAndSpacing) {
    struct Row {
        const char* name;
        int margin, spacing;
        QSize glyph;
        QRect glyphAt, captionAt;
    };
    const QSize face(77, 27), caption(20, 13);
    // With margin 2 and spacing -1, 77 - 20 = 57 columns remain and the caption starts at 20 + 37
    // / 2 = 38. With margin -1 the block is 18 + 4 + 20 = 42 wide, so the picture starts at 35 / 2
    // = 17 and the caption at 39. The empty glyph size is a default QSize, which is -1 x -1, yet
    // it has to count as 0 x 0 without adding a gap.
    const Row rows[] = {
        {"margin_2_spacing_centres_caption",
         2,
         -1,
         {18, 18},
         {2, 4, 18, 18},
         {20 + (57 - 20) / 2, 7, 20, 13}},
        {"margin_2_spacing_4", 2, 4, {18, 18}, {2, 4, 18, 18}, {24, 7, 20, 13}},
        {"centred_block_spacing_4",
         -1,
         4,
         {18, 18},
         {(77 - 42) / 2, 4, 18, 18},
         {(77 - 42) / 2 + 22, 7, 20, 13}},
        {"no_picture_centres_caption", 2, -1, {}, {2, 13, 0, 0}, {2 + (75 - 20) / 2, 7, 20, 13}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto at = TBitBtn::Arrange(face, row.glyph, caption, row.margin, row.spacing);
        EXPECT_EQ(at.glyph, row.glyphAt);
        EXPECT_EQ(at.caption, row.captionAt);
    }
}

// The drawn button carries its picture where GlyphRect says, in the picture's
// colours; a disabled button shows the greyed form.
TEST(TBitBtn, DrawsItsPictureInPlace) {
    struct Row {
        const char* name;
        QPoint inPicture;  // a pixel of the sign, in picture coordinates
        QRgb colour;
    };
    const Row rows[] = {
        {"OKBtn", {14, 3}, qRgb(0x00, 0x80, 0x00)},
        {"CancelBtn", {3, 3}, qRgb(0xFF, 0x00, 0x00)},
        {"HelpBtn", {6, 2}, qRgb(0x00, 0x80, 0x80)},
    };
    auto built = Build(kButtons);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& button = Find<TBitBtn>(*built, row.name);
        // GlyphRect is in button coordinates, so adding the picture offset gives the pixel in the
        // grabbed image: for OKBtn (2, 4) + (14, 3) = (16, 7).
        const QPoint at = button.GlyphRect().topLeft() + row.inPicture;
        // The mask drops the alpha byte, leaving only red, green and blue to compare.
        EXPECT_EQ(button.grab().toImage().pixel(at) & 0xFFFFFF, row.colour & 0xFFFFFF);
        button.setEnabled(false);
        EXPECT_EQ(button.grab().toImage().pixel(at) & 0xFFFFFF, 0x808080u);
        // The corner of the picture is transparent: the face shows through.
        const QRgb corner = button.grab().toImage().pixel(button.GlyphRect().topLeft());
        EXPECT_NE(corner & 0xFFFFFF, row.colour & 0xFFFFFF);
        button.setEnabled(true);
    }
}

TEST(TBitBtn, HelpKindAsksForContextHelpAndRunsNoHandler) {
    auto built = Build(kButtons);
    auto& help = Find<TBitBtn>(*built, "HelpBtn");
    auto& ok = Find<TBitBtn>(*built, "OKBtn");
    // Both lists are checked after each click: the help button must add to helpRequests only,
    // although the layout binds a handler to it, and the OK button must add to clicks only.
    QTest::mouseClick(&help, Qt::LeftButton);
    ASSERT_EQ(built->helpRequests.size(), 1u);
    EXPECT_EQ(built->helpRequests[0], &help);
    EXPECT_TRUE(built->clicks.empty());

    QTest::mouseClick(&ok, Qt::LeftButton);
    ASSERT_EQ(built->clicks.size(), 1u);
    EXPECT_EQ(built->clicks[0], &ok);
    EXPECT_EQ(built->helpRequests.size(), 1u);
}

TEST(TBitBtn, ScaledLayoutScalesPictureAndMargin) {
    auto built = Build(kButtons, 1.5);
    auto& ok = Find<TBitBtn>(*built, "OKBtn");
    // 77 * 1.5 is 115.5, so the tolerance accepts either rounding. The picture and margin scale to
    // whole numbers, 18 to 27 and 2 to 3, and are compared exactly.
    EXPECT_NEAR(ok.width(), 77 * 1.5, 1);
    EXPECT_EQ(ok.Glyph().size(), QSize(27, 27));
    EXPECT_EQ(ok.GlyphRect(), QRect(3, (ok.height() - 27) / 2, 27, 27));
}

TEST(TButton, MnemonicAndShownText) {
    struct Row {
        const char* caption;
        const char* shown;
        QChar mnemonic;
    };
    // A single & marks the next character and is not shown, && shows one & and marks nothing, and
    // an & at the very end stays as text.
    const Row rows[] = {
        {"Clear &All", "Clear All", 'a'},        {"&Help", "Help", 'h'}, {"OK", "OK", QChar()},
        {"Fish && &Chips", "Fish & Chips", 'c'}, {"&&x", "&x", QChar()}, {"end&", "end&", QChar()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(TButton::ShownText(row.caption), QString(row.shown));
        EXPECT_EQ(TButton::MnemonicOf(row.caption), row.mnemonic);
    }
}

// The focused button is drawn as the default one; while a field has the
// focus, the Default button is.
TEST(TButton, DefaultLookFollowsTheFocus) {
    auto built = Build(kButtons);
    // Widgets get keyboard focus only in an active window; without this the setFocus calls below
    // would not move it and the rows would mean nothing.
    ASSERT_TRUE(Activate(*built->window));
    auto& ok = Find<TBitBtn>(*built, "OKBtn");
    auto& cancel = Find<TBitBtn>(*built, "CancelBtn");
    auto& clearAll = Find<TButton>(*built, "Button1");
    auto& edit = Find<TEdit>(*built, "Edit1");
    struct Row {
        const char* name;
        QWidget* focus;
        bool ok, cancel, clearAll;
    };
    // OKBtn is the Default button through its bkOK kind. It has the look while the edit is
    // focused, loses it to whichever button takes the focus, and in each row exactly one button
    // has it.
    const Row rows[] = {
        {"edit_focused", &edit, true, false, false},
        {"cancel_focused", &cancel, false, true, false},
        {"clear_all_focused", &clearAll, false, false, true},
        {"ok_focused", &ok, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.focus->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(ok.DrawnAsDefault(), row.ok);
        EXPECT_EQ(cancel.DrawnAsDefault(), row.cancel);
        EXPECT_EQ(clearAll.DrawnAsDefault(), row.clearAll);
    }
}

TEST(TButton, OwnFontAndUnknownPropertyFails) {
    auto built = Build(R"({"kind": "TButton", "name": "Button1", "properties": {"Caption": "Clear &All",
        "Font": {"Name": "MS Sans Serif", "Height": -11, "Style": [], "Color": "clBlack"}}})");
    EXPECT_FALSE(Find<TButton>(*built, "Button1").font().bold());
    // FAIL leaves the test function at once, so it is reached only when Build did not throw. The
    // message names component and property, and tells an unknown property from a known one with a
    // bad value.
    try {
        Build(R"({"kind": "TBitBtn", "name": "OKBtn", "properties": {"Glyph": "x"}})");
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading OKBtn.Glyph: Property does not exist");
    }
    try {
        Build(R"({"kind": "TBitBtn", "name": "OKBtn", "properties": {"Kind": "bkMaybe"}})");
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading OKBtn.Kind: Invalid property value");
    }
}

TEST(TEdit, KeyboardEntrySelectsAllAndClickPutsCaret) {
    auto built = Build(kButtons);
    auto& edit2 = Find<TEdit>(*built, "Edit2");
    edit2.setText("12:00:00 am");
    struct Row {
        const char* name;
        Qt::FocusReason reason;
        bool selectsAll;
    };
    const Row rows[] = {
        {"tab", Qt::TabFocusReason, true},
        {"shift_tab", Qt::BacktabFocusReason, true},
        {"mnemonic", Qt::ShortcutFocusReason, true},
        {"window_activation", Qt::ActiveWindowFocusReason, false},
        {"mouse", Qt::MouseFocusReason, false},
    };
    ASSERT_TRUE(Activate(*built->window));
    auto& ok = Find<TBitBtn>(*built, "OKBtn");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left behind; otherwise a selection made by one row would
        // still be there for the next, and the rows expecting none would fail.
        ok.setFocus(Qt::OtherFocusReason);
        edit2.deselect();
        edit2.setCursorPosition(0);
        // The event is sent straight to the edit so that the row can choose the focus reason.
        // sendEvent returns after delivery, so the selection can be read immediately.
        QFocusEvent in(QEvent::FocusIn, row.reason);
        QApplication::sendEvent(&edit2, &in);
        EXPECT_EQ(edit2.selectedText() == edit2.text(), row.selectsAll);
    }

    ok.setFocus(Qt::OtherFocusReason);
    edit2.deselect();
    // Six pixels from the right edge lies beyond the end of the short text, so the caret is
    // expected after the last character.
    const QPoint right(edit2.width() - 6, edit2.height() / 2);
    QTest::mouseClick(&edit2, Qt::LeftButton, {}, right);
    EXPECT_TRUE(edit2.hasFocus());
    EXPECT_FALSE(edit2.hasSelectedText());
    EXPECT_EQ(edit2.cursorPosition(), edit2.text().size());
}

TEST(TEdit, SetsNoLengthLimitOfItsOwn) {
    auto built = Build(kButtons);
    auto& edit = Find<TEdit>(*built, "Edit1");
    // 40000 characters is above 32767, the default maximum length of a QLineEdit, so a control
    // that kept that default would cut the text.
    const QString longText(40000, QChar('7'));
    edit.setText(longText);
    EXPECT_EQ(edit.text().size(), 40000);
    // Moves the caret to the end without selecting, so that the insert adds one character and
    // replaces nothing.
    edit.end(false);
    edit.insert("x");
    EXPECT_EQ(edit.text().size(), 40001);
}

// The frame is two outlines, each one pixel smaller than the control both ways. For 40 x 30 the
// first runs from (0, 0) to (38, 28) and the second, shifted by one, from (1, 1) to (39, 29).
// Raised swaps the two colours.
TEST(TBevel, LoweredFrameIsShadowWithHighlightBelowRight) {
    struct Row {
        const char* style;
        QRgb first, second;
    };
    const Row rows[] = {
        {"bsLowered", TBevel::ShadowColor().rgb(), TBevel::HighlightColor().rgb()},
        {"bsRaised", TBevel::HighlightColor().rgb(), TBevel::ShadowColor().rgb()},
    };
    // If both colours were equal, the pixel checks could not tell lowered from raised.
    ASSERT_NE(TBevel::ShadowColor(), TBevel::HighlightColor());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        const std::string text = std::string(R"({"kind": "TBevel", "name": "Bevel1", "properties": {"Left": 8,
            "Top": 8, "Width": 40, "Height": 30, "Shape": "bsFrame", "Style": ")") +
                                 row.style + "\"}}";
        auto built = Build(text.c_str());
        auto& bevel = Find<TBevel>(*built, "Bevel1");
        EXPECT_EQ(bevel.geometry(), QRect(8, 8, 40, 30));
        EXPECT_FALSE(bevel.focusPolicy() & Qt::TabFocus);
        const QImage image = bevel.grab().toImage();
        // Samples corners and edge points that belong to one outline only. The crossings, such as
        // (38, 1), are left out because there the result depends on which outline is drawn last.
        const struct {
            QPoint at;
            QRgb colour;
        } pixels[] = {
            {{0, 0}, row.first},   {{38, 0}, row.first},   {{0, 28}, row.first},  {{38, 28}, row.first},
            {{1, 1}, row.second},  {{39, 1}, row.second},  {{1, 29}, row.second}, {{39, 29}, row.second},
            {{20, 1}, row.second}, {{20, 29}, row.second}, {{20, 28}, row.first}, {{1, 15}, row.second},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(image.pixel(p.at) & 0xFFFFFF, p.colour & 0xFFFFFF) << p.at.x() << "," << p.at.y();
    }
}

}  // namespace
