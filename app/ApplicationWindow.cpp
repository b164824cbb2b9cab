#include "app/ApplicationWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "platform/windowing/X11IconName.h"
#include "platform/windowing/X11StateWatcher.h"
#include "platform/windowing/X11WindowReport.h"
#include "platform/windowing/X11WindowSize.h"

ApplicationWindow::ApplicationWindow(std::function<void()> onRestore, std::function<void()> onClose)
    : QWidget(nullptr,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      onRestore_(std::move(onRestore)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("TApplication"));
    // The window stands for the program; its own area is seen only where a
    // shell shows minimised windows (GNOME's overview), and only once the
    // window manager has it iconic (SystemReport), so it is mapped at 1x1.
    resize(1, 1);
    x11Watcher_ = std::make_unique<X11StateWatcher>(*this, [this] { SystemReport(); });
}

void ApplicationWindow::SetTitle(const QString& title) {
    setWindowTitle(title);
    setWindowIconText(title);  // _NET_WM_ICON_NAME
    if (testAttribute(Qt::WA_WState_Created))
        SetX11IconName(*this, title);
}

ApplicationWindow::~ApplicationWindow() = default;

void ApplicationWindow::ShowAsIcon() {
    icon_ = true;
    watch_.Mapped();
    SetX11IconName(*this, windowIconText());
    setWindowState(Qt::WindowMinimized);
    show();
    // Without a window manager's report (not on X) the toolkit's state is the
    // only one there is.
    if (!ReadX11WindowReport(*this))
        watch_.Observe(SystemShow::Minimised);
}

void ApplicationWindow::Withdraw() {
    icon_ = false;
    watch_.Withdrawn();
    hide();
    // The toolkit's state is left to the window manager's reports (normal, then
    // withdrawn): Qt maps a window it still takes as minimised when its state
    // is set back to normal, hidden or not, and the report that it is shown
    // again may not have reached it yet.
    TakeSize(QSize(1, 1));
}

void ApplicationWindow::TakeSize(QSize size) {
    if (size == x11Size_)
        return;
    // Asked of the X server directly: Qt may not have heard of the last one.
    if (ResizeX11Window(*this, size))
        x11Size_ = size;
}

void ApplicationWindow::paintEvent(QPaintEvent* /*e*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect area(QPoint(0, 0), kIconPicture);
    windowIcon().paint(&painter, area.translated(rect().center() - area.center()));
}

void ApplicationWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !icon_ || iconifying_)
        return;
    // After this event, so that the window system is done with the change.
    QTimer::singleShot(0, this, [this] { SystemReport(); });
}

void ApplicationWindow::SystemReport() {
    if (!icon_)
        return;
    const SystemShow shown = CurrentSystemShow(*this);
    // Iconic, the window takes the size a shell's picture of it needs; shown
    // by the window manager, it shrinks before anything else is done.
    TakeSize(shown == SystemShow::Minimised ? kIconArea : QSize(1, 1));
    switch (watch_.Observe(shown)) {
        case IconWatch::Action::None:
            return;
        case IconWatch::Action::RequestIconify:
            // The window manager mapped the icon normal: ask it to iconify the
            // window, as a taskbar's minimise does.
            iconifying_ = true;
            setWindowState(Qt::WindowMinimized);
            iconifying_ = false;
            return;
        case IconWatch::Action::Restore:
            // The user restored the icon: the program comes back.
            onRestore_();
            return;
    }
}

void ApplicationWindow::closeEvent(QCloseEvent* e) {
    // Close on the icon closes the main window; that ends the program.
    e->ignore();
    onClose_();
}
