#include "platform/services/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWindow>
#include <memory>

#include "platform/X11Connection.h"
#include "platform/components/CaptionBar.h"
#include "platform/components/WaylandFixedSize.h"

namespace {
constexpr int kIdOk = 1;

// A run of this many characters without a break fits the box's usual width
// in any font; a longer one may wrap anywhere.
constexpr qsizetype kLongestUnbrokenRun = 40;
constexpr QChar kZeroWidthSpace(0x200B);

bool IsBreak(QChar c) {
    return c.isSpace() || c == kZeroWidthSpace;
}

}  // namespace

QString WrappableText(const QString& text) {
    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(start, end - start);
        start = end;
        if (IsBreak(cluster.front())) {
            run = 0;
        } else if (++run > kLongestUnbrokenRun) {
            // A break opportunity between clusters, never inside one.
            result += kZeroWidthSpace;
        }
        result += cluster;
    }
    return result;
}

namespace {

// The screen's root window on X, as a foreign window; null on other platforms.
std::unique_ptr<QWindow> RootWindow() {
    const xcb_window_t root = X11RootWindow(X11Connection());
    if (root == XCB_WINDOW_NONE)
        return nullptr;
    return std::unique_ptr<QWindow>(QWindow::fromWinId(root));
}

}  // namespace

int QtMessageBox::MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    const bool systemModal = (flags & MB_SYSTEMMODAL) != 0 || owner == nullptr;
    QMessageBox box(systemModal ? nullptr : owner);
    box.setObjectName("MessageBox");
    box.setTextFormat(Qt::PlainText);
    // A word too long for the box wraps inside it instead of running past its
    // edge; what is read out and copied is the text itself.
    const QString shown = WrappableText(text);
    box.setText(shown);
    if (shown != text) {
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setAccessibleName(text);
    }
    box.setWindowTitle(caption);
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(systemModal ? Qt::ApplicationModal : Qt::WindowModal);
    // Where the toolkit leaves the title bar to the program, the box draws its own.
    CaptionBar::Attach(box);
    WaylandFixedSize::Attach(box);
    // A box whose owner is not on screen (the program's hidden application
    // window) is transient for the program's whole window group, so that the
    // window manager keeps it above every window of the program. Transient
    // for a window it does not manage, it would be an ordinary window that a
    // click on another window of the program buries.
    // A box for another process's window is transient for that window.
    std::unique_ptr<QWindow> parent;
    if (owner == nullptr && foreignOwner_ != 0 && X11Connection())
        parent.reset(QWindow::fromWinId(static_cast<WId>(foreignOwner_)));
    else if (systemModal || !owner->isVisible())
        parent = RootWindow();
    if (parent) {
        box.winId();
        box.windowHandle()->setTransientParent(parent.get());
    }
    // The window active before the box goes just under it before it closes:
    // a window manager that focuses the topmost window when the box goes
    // (xfwm4, after a click raised another window of the program) then hands
    // the focus back to that window, not to the one clicked last.
    QPointer<QWidget> before = QApplication::activeWindow();
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [before] {
        if (before && before->isVisible())
            before->raise();
    });
    if (!CaptionBar::Wanted()) {
        box.exec();
        return kIdOk;
    }
    // On Wayland the compositor gives the keyboard to any window clicked and
    // the program cannot take it back (weston has no activation protocol).
    // The box is a child of the window active before it, which the
    // compositor activates in the child's stead and focuses again when the
    // child goes; and the box is mapped anew, which gives it the keyboard,
    // when another window of the program takes the keyboard.
    if (before && before->isVisible() && before->windowHandle()) {
        box.winId();
        box.windowHandle()->setTransientParent(before->windowHandle());
    }
    bool mapAgain = false;
    // Only a keyboard the box had is taken back, once: a compositor that
    // does not focus the box mapped anew is not asked again and again.
    QPointer<QWindow> lastFocus = QGuiApplication::focusWindow();
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &box,
                     [&box, &mapAgain, &lastFocus](QWindow* now) {
                         if (now == nullptr)
                             return;
                         const bool fromBox = lastFocus == box.windowHandle();
                         lastFocus = now;
                         if (!fromBox || !box.isVisible() || now == box.windowHandle())
                             return;
                         mapAgain = true;
                         box.hide();
                     });
    do {
        mapAgain = false;
        box.exec();
    } while (mapAgain);
    return kIdOk;
}
