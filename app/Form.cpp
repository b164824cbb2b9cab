#include "app/Form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "app/FormHost.h"
#include "app/Guard.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/LayoutNode.h"
#include "platform/windowing/Centring.h"
#include "platform/windowing/X11StateWatcher.h"
#include "platform/windowing/X11WindowReport.h"

namespace {

const QString kOnCreate = QStringLiteral("OnCreate");

constexpr Qt::WindowStates kSizeStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

TForm::TForm(QWidget* parent) : FormWindow(parent) {}

TForm::~TForm() = default;

void TForm::AddHandler(const QString& name, std::function<void(QObject* sender)> handler) {
    handlers_.insert(
        name, [handler = std::move(handler)](QObject* sender) { RunGuarded([&] { handler(sender); }); });
}

void TForm::Create(FormHost& host, const QString& layoutResource) {
    host_ = &host;
    BindHandlers();
    const LayoutNode root = ParseLayoutText(ReadLayoutResource(layoutResource));

    // The form, the parent and the scale are the loader's to set.
    BuildContext context;
    context.handlers = &handlers_;
    context.timers = &host.Timers();
    context.contextHelp = [hostPtr = &host](QObject* control) { hostPtr->ContextHelp(control); };
    LoadFromLayout(root, host.Components(), context);
    BindLayout();
    Loaded();
    // The creation handler runs once the whole layout has loaded.
    if (const Handler create = EventHandler(kOnCreate))
        create(this);
}

void TForm::Show() {
    EndParkedIconicWatch();
    if (minimisedBySystem_ && windowState_ == TWindowState::wsMinimized) {
        minimisedBySystem_ = false;
        windowState_ = TWindowState::wsNormal;
        if (isVisible())
            ApplyShowState(TWindowState::wsNormal, true);
    }
    if (!isVisible()) {
        if (Position() == TPosition::poScreenCenter && host_) {
            const QMargins frame = host_->KnownFrameMargins();
            const QRect screenRect = screen() ? screen()->geometry() : QRect();
            const ScreenPoint origin =
                CentredOrigin(screenRect.width(), screenRect.height(), width() + frame.left() + frame.right(),
                              height() + frame.top() + frame.bottom());
            move(screenRect.left() + origin.x, screenRect.top() + origin.y);
        }
        SetPosition(TPosition::poDesigned);
        ApplyShowState(windowState_, windowState_ != TWindowState::wsMinimized);
    }
    // Activating an iconified window would restore it on X11; it stays an icon.
    if (windowState_ == TWindowState::wsMinimized)
        return;
    raise();
    activateWindow();
}

void TForm::ApplyShowState(TWindowState state, bool activate) {
    settingState_ = true;
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    switch (state) {
        case TWindowState::wsMinimized:
            setWindowState((windowState() & ~kSizeStates) | Qt::WindowMinimized);
            break;
        case TWindowState::wsMaximized:
            setWindowState((windowState() & ~kSizeStates) | Qt::WindowMaximized);
            break;
        case TWindowState::wsNormal:
            setWindowState(windowState() & ~kSizeStates);
            break;
    }
    setVisible(true);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    settingState_ = false;
}

void TForm::Close() {
    // No window of this program refuses to close, and the close action is
    // always hide; the main window ends the program instead.
    if (host_ && host_->IsMainForm(this)) {
        host_->Terminate();
        return;
    }
    Hide();
}

void TForm::Hide() {
    if (!isVisible())
        return;
    TForm* next = nullptr;
    if (host_ && isActiveWindow() && !isMinimized())
        next = host_->NextWindowAfterHiding(this);
    setVisible(false);
    if (next)
        next->activateWindow();
}

void TForm::SetWindowState(TWindowState state) {
    EndParkedIconicWatch();
    minimisedBySystem_ = false;
    if (state == windowState_)
        return;
    windowState_ = state;
    if (!isVisible())
        return;
    ApplyShowState(state, state != TWindowState::wsMinimized);
    if (state == TWindowState::wsNormal)
        activateWindow();
}

void TForm::HideParked() {
    // An iconified window keeps its iconified flag while hidden: clearing it
    // now would map the window again. Showing it clears it.
    EndParkedIconicWatch();
    settingState_ = true;
    setVisible(false);
    settingState_ = false;
}

void TForm::ShowParked(ShowCommand command) {
    switch (command) {
        case ShowCommand::ShowNoActivate:
            ApplyShowState(TWindowState::wsNormal, false);
            return;
        case ShowCommand::ShowMinNoActivate:
            WatchParkedIconic();
            ApplyShowState(TWindowState::wsMinimized, false);
            return;
        case ShowCommand::ShowMaximized:
            ApplyShowState(TWindowState::wsMaximized, true);
            return;
    }
}

void TForm::WatchParkedIconic() {
    // Without a window manager's report (not on X) there is nothing to watch.
    if (!ReadX11WindowReport(*this))
        return;
    parkedIconic_.Mapped();
    parkedIconicReports_ =
        std::make_unique<X11StateWatcher>(*this, [this] { RunGuarded([this] { ParkedIconicReport(); }); });
}

void TForm::ParkedIconicReport() {
    if (!parkedIconicReports_)
        return;
    switch (parkedIconic_.Observe(CurrentSystemShow(*this))) {
        case IconWatch::Action::RequestIconify:
            settingState_ = true;
            setWindowState((windowState() & ~kSizeStates) | Qt::WindowMinimized);
            settingState_ = false;
            return;
        case IconWatch::Action::None:
        case IconWatch::Action::Restore:
            break;
    }
    // Seen iconic: from now on the window manager's reports are the user's.
    if (parkedIconic_.IsConfirmed())
        EndParkedIconicWatch();
}

void TForm::EndParkedIconicWatch() {
    parkedIconic_.Withdrawn();
    parkedIconicReports_.reset();
}

bool TForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && host_)
        host_->FormActivated(this);
    return FormWindow::event(e);
}

void TForm::changeEvent(QEvent* e) {
    FormWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !settingState_)
        SystemStateChanged();
}

void TForm::SystemStateChanged() {
    if (!host_ || host_->IsMinimised() || !isVisible())
        return;
    // The window shown again minimised is not the user's to restore until the
    // window manager has shown it iconic.
    if (parkedIconicReports_)
        return;
    const Qt::WindowStates now = windowState();
    if (now & Qt::WindowFullScreen) {
        // The window's size is fixed: a window manager that makes it
        // full-screen anyway (a command or a key of its own) is answered by
        // taking the state back, which returns the window to its size and place.
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { LeaveFullScreen(); }); });
        return;
    }
    if (host_->BoxOpen()) {
        // Only the message box takes input: the window manager's minimise is undone.
        if (now & Qt::WindowMinimized)
            QTimer::singleShot(0, this, [this] { RunGuarded([this] { UndoSystemMinimise(); }); });
        return;
    }
    if (now & Qt::WindowMinimized) {
        // A window rolled up from its title bar is reported like a minimised
        // one; it is not minimised.
        if (CurrentSystemShow(*this) == SystemShow::Shaded)
            return;
        if (host_->IsMainForm(this)) {
            // The main window's minimise box minimises the program instead;
            // its own recorded state stays as it is.
            host_->MainIconified(this);
            return;
        }
        windowState_ = TWindowState::wsMinimized;
        minimisedBySystem_ = true;
        return;
    }
    minimisedBySystem_ = false;
    windowState_ = (now & Qt::WindowMaximized) ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

void TForm::LeaveFullScreen() {
    if (!(windowState() & Qt::WindowFullScreen))
        return;
    settingState_ = true;
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    settingState_ = false;
}

void TForm::UndoSystemMinimise() {
    if (!host_ || !host_->BoxOpen() || !(windowState() & Qt::WindowMinimized))
        return;
    // A window manager maps an iconified window again only when asked for its
    // activation, which would take it from the box; withdrawn and shown again
    // it comes back as it was.
    HideParked();
    ApplyShowState(windowState_, false);
    host_->ActivateBox();
}

void TForm::closeEvent(QCloseEvent* e) {
    // The window operation decides; Qt never hides or destroys a form itself.
    e->ignore();
    // Only the message box takes input while it is open.
    if (host_ && host_->BoxOpen())
        return;
    RunGuarded([this] { Close(); });
}
