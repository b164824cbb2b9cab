#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "QtMessageBox.h"

namespace {

struct Seen {
    bool found = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool okButton = false;
    QString caption;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

// Shows the box and inspects it from inside its own loop, then presses OK.
Seen ShowAndInspect(QWidget* owner, const QString& text, const QString& caption, unsigned flags, int* result) {
    Seen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen.found = true;
        seen.text = box->text();
        seen.format = box->textFormat();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.labelFormat = label->textFormat();
            seen.labelText = label->text();
        }
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.okButton = box->button(QMessageBox::Ok) != nullptr;
        seen.caption = box->windowTitle();
        seen.parent = box->parentWidget();
        seen.modality = box->windowModality();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QTimer::singleShot(5000, [] {
        if (QWidget* stuck = QApplication::activeModalWidget())
            stuck->close();
    });
    QtMessageBox messageBox;
    *result = messageBox.MessageBox(owner, text, caption, flags);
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
    const Case cases[] = {
        {"owned box", MB_OK | MB_ICONSTOP, true, Qt::WindowModal},
        {"system-modal box is owned by no window", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, false, Qt::ApplicationModal},
    };
    for (const Case& c : cases) {
        int result = 0;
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
        EXPECT_EQ(result, 1) << c.why;
    }
}

}  // namespace
