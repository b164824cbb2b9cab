/*
 * Drives a TEdit in an active window with real key presses and a context menu event, then compares
 * its text, cursor position, clipboard and undo state. Each route into a large edit is tried:
 * paste by keys, removal, typing over, cutting and paste from the menu. The clipboard is shared by
 * the whole process, so the tests set or clear it before they depend on it and the fixture clears
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/components/TEdit.h"
#include "tests/support/WaitFor.h"

namespace {

// Edits of more than TEdit::LargeEdit characters at once are made as a new
// text, without undo records; smaller ones keep Qt's own undo. Whether undo
// is available tells the two apart.
class TEditLargeEdit : public ::testing::Test {
protected:
    void SetUp() override {
        edit_ = std::make_unique<TEdit>(window_.get());
        // Keys and focus reach the edit reliably only in an active window, so activation comes
        // before setFocus.
        ASSERT_TRUE(Activate(*window_));
        edit_->setFocus();
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // One character above the bound, while Small is exactly at it: the pair pins the limit as
    // "more than", not "at least".
    static QString Large() { return QString(TEdit::LargeEdit + 1, QLatin1Char('7')); }
    static QString Small() { return QString(TEdit::LargeEdit, QLatin1Char('7')); }

    std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
    // Also a child of window_. Being declared later it is destroyed first and leaves its parent,
    // so the window does not delete it a second time.
    std::unique_ptr<TEdit> edit_;
};

TEST_F(TEditLargeEdit, PasteByKeysKeepsEveryCharacterAndLargeOnesLeaveNoUndo) {
    struct Row {
        const char* why;
        QString pasted;
        bool undoAfter;
    };
    const Row rows[] = {{"large", Large(), false}, {"at the bound", Small(), true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Setting the text drops earlier undo records, so what is available afterwards comes from
        // the paste alone.
        edit_->setText("ab-cd");
        // Selects the "-", which the paste must replace: the cursor ends at 2 plus the pasted
        // length, just before "cd".
        edit_->setSelection(2, 1);
        QGuiApplication::clipboard()->setText(row.pasted);
        QTest::keyClick(edit_.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit_->text(), "ab" + row.pasted + "cd");
        EXPECT_EQ(edit_->cursorPosition(), 2 + row.pasted.size());
        EXPECT_EQ(edit_->isUndoAvailable(), row.undoAfter);
    }
}

TEST_F(TEditLargeEdit, RemovingALargeSelectionLeavesNoUndo) {
    struct Row {
        const char* why;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString left;
        QString clipboard;
    };
    const Row rows[] = {
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "ab", ""},
        {"delete", Qt::Key_Delete, Qt::NoModifier, "ab", ""},
        {"typed over", Qt::Key_5, Qt::NoModifier, "a5b", ""},
        {"cut", Qt::Key_X, Qt::ControlModifier, "ab", Large()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Cleared for each row, so the empty clipboard expected of the other keys proves that only
        // the cut copied.
        QGuiApplication::clipboard()->clear();
        edit_->setText("a" + Large() + "b");
        edit_->setSelection(1, static_cast<int>(Large().size()));
        QTest::keyClick(edit_.get(), row.key, row.modifiers);
        EXPECT_EQ(edit_->text(), row.left);
        // The cursor belongs just before the final "b": 1 in "ab", 2 in "a5b".
        EXPECT_EQ(edit_->cursorPosition(), row.left.size() - 1);
        EXPECT_FALSE(edit_->isUndoAvailable());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.clipboard);
    }
    // A small selection goes the toolkit's way, with undo.
    edit_->setText("a" + Small() + "b");
    edit_->setSelection(1, static_cast<int>(Small().size()));
    QTest::keyClick(edit_.get(), Qt::Key_Backspace);
    EXPECT_EQ(edit_->text(), "ab");
    EXPECT_TRUE(edit_->isUndoAvailable());
}

TEST_F(TEditLargeEdit, ContextMenuPasteOfALargeTextLeavesNoUndo) {
    edit_->setText("ab");
    edit_->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(Large());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit_->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit_.get(), &event);
    QMenu* menu = nullptr;
    // The menu is reachable only as the active popup, so the predicate stores it while it waits;
    // the single "=" is intended.
    ASSERT_TRUE(WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Compared by its start, because the action's text may carry the shortcut after the
        // translated word.
        if (action->text().startsWith(QLineEdit::tr("&Paste")))
            paste = action;
    }
    ASSERT_NE(paste, nullptr) << "the standard menu has a Paste action";
    paste->trigger();
    menu->close();
    EXPECT_EQ(edit_->text(), "a" + Large() + "b");
    EXPECT_FALSE(edit_->isUndoAvailable());
    EXPECT_EQ(edit_->cursorPosition(), 1 + Large().size());
}

}  // namespace
