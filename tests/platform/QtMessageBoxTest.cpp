/*
 * Puts up real message boxes through QtMessageBox and reads them while they are open, and checks
 * WrappableText on plain strings. MessageBox does not return until the box is answered, so
 * ShowAndAnswer sets its timers first and they do their work from within the box's own event loop.
 * What a test wants to know has to be copied out during that time, either into a Seen or into
 * local variables, and is checked after the call returns.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "platform/services/QtMessageBox.h"

namespace {

// Copy of what a box showed. The defaults stand if no box was inspected, so found has to be
// checked before the rest means anything.
struct Seen {
    bool found = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    // Read from the label inside the box, so that the drawn text is checked as well as the box's
    // own properties.
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool okButton = false;
    QString caption;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

// Shows the box; once it is up, inspect() looks at it from inside the box's
// own loop and OK is pressed. A box still open after 5 s is closed.
int ShowAndAnswer(QWidget* owner, const QString& text, const QString& caption, unsigned flags,
                  const std::function<void(QMessageBox&)>& inspect) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Gives null for no modal widget and for one that is not a message box; the timer then
        // simply tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped first, so the box is inspected and answered once even if inspect() lets events
        // run.
        poll.stop();
        inspect(*box);
        // Clicking OK ends the box's loop and lets MessageBox return. The box must have an OK
        // button, as the pointer is used unchecked.
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QTimer::singleShot(5000, [] {
        if (QWidget* stuck = QApplication::activeModalWidget())
            stuck->close();
    });
    QtMessageBox messageBox;
    // Blocks until the box is closed. The lambdas refer to locals of this function, which stay
    // alive throughout.
    return messageBox.MessageBox(owner, text, caption, flags);
}

// Shows the box and records what it shows, then presses OK.
Seen ShowAndInspect(QWidget* owner, const QString& text, const QString& caption, unsigned flags,
                    int* result) {
    Seen seen;
    *result = ShowAndAnswer(owner, text, caption, flags, [&](QMessageBox& box) {
        seen.found = true;
        seen.text = box.text();
        seen.format = box.textFormat();
        // The name Qt itself gives to the label with the message text. If it is not found, the
        // label fields keep their defaults and the comparisons in the test fail.
        if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
            seen.labelFormat = label->textFormat();
            seen.labelText = label->text();
        }
        seen.icon = box.icon();
        seen.buttons = static_cast<int>(box.buttons().size());
        seen.okButton = box.button(QMessageBox::Ok) != nullptr;
        seen.caption = box.windowTitle();
        seen.parent = box.parentWidget();
        seen.modality = box.windowModality();
    });
    return seen;
}

TEST(QtMessageBox, ShowsTheTextAsPlainTextWithStopIconAndOneOkButton) {
    QWidget owner;
    owner.show();
    struct Case {
        const char* why;
        unsigned flags;
        bool owned;
        Qt::WindowModality modality;
    };
    // Both cases pass the same owner. With MB_SYSTEMMODAL the box must ignore it and block the
    // whole application instead of one window. MB_ICONHAND and MB_ICONSTOP are two names for the
    // same icon.
    const Case cases[] = {
        {"owned box", MB_OK | MB_ICONSTOP, true, Qt::WindowModal},
        {"system-modal box is owned by no window", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, false,
         Qt::ApplicationModal},
    };
    for (const Case& c : cases) {
        int result = 0;
        // Markup, an ampersand and a line feed: read as rich text, the tags would vanish from
        // view. Every run is short, so the label must hold exactly this text, with no break marks
        // added.
        const QString text = "<b>x</b> & y\nsecond line";
        const Seen seen = ShowAndInspect(&owner, text, "Wekkary", c.flags, &result);
        ASSERT_TRUE(seen.found) << c.why;
        EXPECT_EQ(seen.text, text) << c.why;
        EXPECT_EQ(seen.format, Qt::PlainText) << c.why;
        EXPECT_EQ(seen.labelFormat, Qt::PlainText) << c.why;
        EXPECT_EQ(seen.labelText, text) << c.why;
        EXPECT_EQ(seen.icon, QMessageBox::Critical) << c.why;
        EXPECT_EQ(seen.buttons, 1) << c.why;
        EXPECT_TRUE(seen.okButton) << c.why;
        EXPECT_EQ(seen.caption, "Wekkary") << c.why;
        EXPECT_EQ(seen.parent, c.owned ? &owner : nullptr) << c.why;
        EXPECT_EQ(seen.modality, c.modality) << c.why;
        // 1 is the Windows result for OK.
        EXPECT_EQ(result, 1) << c.why;
    }
}

TEST(QtMessageBox, WrappableTextBreaksOnlyLongRunsAndNeverInsideACharacter) {
    // The zero-width space: invisible, but a line may break at it.
    const QString zw(QChar(0x200B));
    const QString a40(40, QChar('a'));
    const QString accent = QStringLiteral("e\u0301");  // one character of two code points
    struct Case {
        const char* why;
        QString text;
        QString expected;
    };
    // Breaks are counted per run, and a space or line feed sets the count back to 0. Thus eight
    // words of 40, 328 characters in all, get none, while a run of 42 gets one before its 41st and
    // one before its 42nd character. The accent case counts letter and mark together as one, so 42
    // of them, 84 code units, also get two.
    const Case cases[] = {
        {"a short message stays as it is", "'abc' is not a valid time.", "'abc' is not a valid time."},
        {"words of any number stay as they are", (a40 + " ").repeated(8), (a40 + " ").repeated(8)},
        {"a run of 40 stays whole", a40, a40},
        {"a run of 41 may break before its last", a40 + "b", a40 + zw + "b"},
        {"a run of 42 may break before each one past 40", a40 + "bc", a40 + zw + "b" + zw + "c"},
        {"a space starts a new run", a40 + " " + a40 + "b", a40 + " " + a40 + zw + "b"},
        {"a line feed starts a new run", a40 + "\n" + a40, a40 + "\n" + a40},
        {"combining marks stay with their letter", accent.repeated(42),
         accent.repeated(40) + zw + accent + zw + accent},
    };
    for (const Case& c : cases) {
        const QString wrapped = WrappableText(c.text);
        EXPECT_EQ(wrapped, c.expected) << c.why;
        // Taking the marks out must give back the input, so nothing else was added, lost or moved.
        // This works because no input contains the mark itself.
        EXPECT_EQ(QString(wrapped).remove(QChar(0x200B)), c.text) << c.why;
    }
}

TEST(QtMessageBox, ALongMessageWrapsInsideTheBoxAndIsReadWhole) {
    // The error display's text for a 300-character entry: cut to 255, then the full stop.
    const QString text = QString("'%1' is not a valid time").arg(QString(300, QChar('x'))).left(255) + ".";
    QWidget owner;
    owner.show();
    bool found = false;
    QRect boxRect;
    QRect available;
    int labelWidth = 0;
    int labelHeight = 0;
    int neededHeight = 0;
    int oneLine = 0;
    QString accessibleName;
    QString shown;
    // The text is a quote, 254 times x and a full stop: 256 characters without a space, so it can
    // wrap only at inserted breaks.
    ShowAndAnswer(&owner, text, "Wekkary", MB_OK | MB_ICONSTOP, [&](QMessageBox& box) {
        found = true;
        boxRect = box.frameGeometry();
        available = box.screen()->availableGeometry();
        if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
            labelWidth = label->width();
            labelHeight = label->height();
            // The height the wrapped text needs at the label's present width; if it exceeds the
            // actual height, the last lines are cut off.
            neededHeight = label->heightForWidth(label->width());
            oneLine = label->fontMetrics().height();
            accessibleName = label->accessibleName();
            shown = label->text();
        }
    });
    ASSERT_TRUE(found);
    EXPECT_LE(boxRect.width(), available.width()) << "the box is wider than the screen";
    EXPECT_GT(labelWidth, 0);
    EXPECT_LE(neededHeight, labelHeight) << "the text is cut at the bottom of the box";
    // Three line heights prove real wrapping, as an unwrapped label would be about one line high.
    EXPECT_GE(labelHeight, 3 * oneLine) << "the text was not wrapped";
    // The accessible name must be the message without break marks, while the label's own text may
    // contain them and is compared after they are removed.
    EXPECT_EQ(accessibleName, text);
    EXPECT_EQ(shown.remove(QChar(0x200B)), text);
}

}  // namespace
