#include "ApplicationWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QTimer>

#include "X11IconName.h"

ApplicationWindow::ApplicationWindow(std::function<void()> onRestore, std::function<void()> onClose)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      onRestore_(std::move(onRestore)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("TApplication"));
    // The window stands for the program; its own area is never looked at.
    resize(1, 1);
}

void ApplicationWindow::SetTitle(const QString& title) {
    setWindowTitle(title);
    setWindowIconText(title);  // _NET_WM_ICON_NAME
    if (testAttribute(Qt::WA_WState_Created))
        SetX11IconName(*this, title);
}

void ApplicationWindow::ShowAsIcon() {
    icon_ = true;
    SetX11IconName(*this, windowIconText());
    setWindowState(Qt::WindowMinimized);
    show();
}

void ApplicationWindow::Withdraw() {
    icon_ = false;
    hide();
    setWindowState(Qt::WindowNoState);
}

void ApplicationWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !icon_ || (windowState() & Qt::WindowMinimized))
        return;
    // The user restored the icon: the program comes back (after this event,
    // so that the window system is done with the state change).
    QTimer::singleShot(0, this, [this] {
        if (icon_)
            onRestore_();
    });
}

void ApplicationWindow::closeEvent(QCloseEvent* e) {
    // Close on the icon closes the main window; that ends the program.
    e->ignore();
    onClose_();
}
