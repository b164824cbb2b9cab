/*
 * Keeps the program's windows together as one group: it owns the forms, tracks the order in which
 * they were activated, and hides or brings them back behind a single icon window. A form is known
 * by its 1-based position in forms_, and the activation order and the parking records hold that
 * id. Iconifying the main form leads through MainIconified to a posted Minimise; restoring the
 * icon leads back through Restore. While an error box is open, openBoxes_ makes activations of
 * other windows and a close of the icon give way to it.
 */
#include "app/Application.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <algorithm>

#include "app/ApplicationIcon.h"
#include "app/ApplicationWindow.h"
#include "app/Form.h"
#include "app/Guard.h"
#include "platform/services/IMessageBox.h"
#include "platform/windowing/X11Activation.h"
#include "platform/windowing/X11ActivationFilter.h"
#include "platform/windowing/X11ActiveWindowWatch.h"
#include "platform/windowing/X11WindowReport.h"

TApplication* Application = nullptr;

namespace {

constexpr std::size_t MaxCaptionBytes = 63;

// Counts a message box as open for as long as it runs.
class OpenBoxScope {
public:
    // A count rather than a flag, so that a box opened while another is up does not mark both
    // closed when it ends. The destructor also takes the count back when the box call throws.
    explicit OpenBoxScope(int& count) : count_(count) { ++count_; }
    ~OpenBoxScope() { --count_; }
    OpenBoxScope(const OpenBoxScope&) = delete;
    OpenBoxScope& operator=(const OpenBoxScope&) = delete;

private:
    int& count_;
};

}  // namespace

TApplication::TApplication(const Services& services)
    : services_(services), timeSettings_(ReadTimeSettings(services.profile)) {
    previousDisplay_ = CurrentErrorDisplay();
    SetErrorDisplay(this);
    // Both callbacks arrive from window events, so each runs inside the guard. A close of the icon
    // is dropped while an error box is open.
    ownedApplicationWindow_ =
        std::make_unique<class ApplicationWindow>([this] { RunGuarded([this] { Restore(); }); },
                                                  [this] {
                                                      RunGuarded([this] {
                                                          if (mainForm_ && !BoxOpen())
                                                              mainForm_->Close();
                                                      });
                                                  });
    applicationWindow_ = ownedApplicationWindow_.get();
    activationFilter_ = std::make_unique<X11ActivationFilter>();
    activation_ = std::make_unique<X11Activation>();
    const QIcon icon = LoadApplicationIcon();
    if (!icon.isNull()) {
        // None of the windows has an icon of its own: they all carry this one.
        QApplication::setWindowIcon(icon);
        applicationWindow_->setWindowIcon(icon);
    }
}

// The forms go first, while the help and the application window still exist. The raw pointer is
// cleared before its owner destroys the window, and the earlier error display returns only if no
// other has replaced this one.
TApplication::~TApplication() {
    DestroyForms();
    help_.reset();
    applicationWindow_ = nullptr;
    ownedApplicationWindow_.reset();
    if (CurrentErrorDisplay() == this)
        SetErrorDisplay(previousDisplay_);
}

void TApplication::SetTitle(const std::string& title) {
    title_ = std::string(CutText(title));
    ownedApplicationWindow_->SetTitle(QString::fromStdString(title_));
}

void TApplication::SetHelpFileName(const std::string& name) {
    helpFileName_ = std::string(CutText(name));
}

bool TApplication::IsMinimised() const {
    return parking_.IsParked();
}

void TApplication::SetHelp(std::unique_ptr<ProgramHelp> help) {
    help_.reset();  // the one in place goes first, with its hooks
    help_ = std::move(help);
}

void TApplication::ContextHelp(QObject* control) {
    if (help_)
        help_->ContextHelpFrom(control);
}

// forms_ and clearVariables_ grow in step, and DestroyForms relies on their equal length. Ids are
// positions, so a form must not be taken out of the middle.
void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> clearVariable) {
    if (!mainForm_) {
        mainForm_ = form.get();
        activeWatch_ = std::make_unique<X11ActiveWindowWatch>(
            *mainForm_,
            [this](unsigned long window) { activeAtIconify_.ActiveNamed(IdOfNativeWindow(window)); },
            [this](bool iconic) { activeAtIconify_.MainReported(iconic); });
    }
    forms_.push_back(std::move(form));
    clearVariables_.push_back(std::move(clearVariable));
}

int TApplication::Run() {
    return QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::exit(0);
}

// Ids start at 1: id 1 is forms_[0], while 0, the "none" of the lookups below, gives null.
TForm* TApplication::FormById(int id) const {
    if (id < 1 || static_cast<std::size_t>(id) > forms_.size())
        return nullptr;
    return forms_[static_cast<std::size_t>(id - 1)].get();
}

int TApplication::IdOfNativeWindow(unsigned long window) const {
    // internalWinId() is 0 for a form that has no native window yet, so a search for window 0
    // would wrongly match such a form; the loop condition rules that out.
    for (std::size_t i = 0; window != 0 && i < forms_.size(); ++i) {
        if (forms_[i]->internalWinId() == static_cast<WId>(window))
            return static_cast<int>(i + 1);
    }
    return 0;
}

namespace {

int IdOf(const std::vector<std::unique_ptr<TForm>>& forms, const TForm* form) {
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].get() == form)
            return static_cast<int>(i + 1);
    }
    return 0;
}

// The program's windows front to back: the activation order first, then any
// window never activated, in creation order.
std::vector<int> FrontToBack(const WindowOrder& order, std::size_t count) {
    // With the order 3, 1 and four forms, the result is 3, 1, 2, 4.
    std::vector<int> ids = order.FrontToBack();
    for (std::size_t i = 1; i <= count; ++i) {
        const int id = static_cast<int>(i);
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

TWindowState OnScreenState(const QWidget& w) {
    // Tested first because Qt can keep the maximised flag on a minimised window; with both set,
    // the window counts as minimised.
    if (w.windowState() & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (w.windowState() & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

}  // namespace

void TApplication::FormActivated(TForm* form) {
    if (BoxOpen()) {
        // Only the message box takes input while it is open. A window manager
        // that activates another window of the program on a click anyway
        // (mutter keeps a modal box above and active only over the one window
        // it is transient for) has the activation handed back to the box.
        QTimer::singleShot(0, applicationWindow_, [this] { RunGuarded([this] { ActivateBox(); }); });
        return;
    }
    if (iconifyPending_)
        return;  // the window manager's choice after the iconify, not the user's
    // The id is 0 for a form activated before Adopt has stored it, as can happen while CreateForm
    // is still running its Create; such an activation is not recorded.
    const int id = IdOf(forms_, form);
    if (id == 0)
        return;
    order_.Activated(id);
}

TForm* TApplication::NextWindowAfterHiding(TForm* form) const {
    std::vector<OrderedWindow> windows;
    for (int id : FrontToBack(order_, forms_.size())) {
        const TForm* f = FormById(id);
        if (!f)
            continue;
        windows.push_back(
            {id, f->isVisible(), f->isEnabled(), f->windowFlags().testFlag(Qt::WindowStaysOnTopHint), false});
    }
    const auto chosen = WindowOrder::ChooseNext(windows, IdOf(forms_, form));
    return chosen ? FormById(*chosen) : nullptr;
}

QMargins TApplication::KnownFrameMargins() const {
    for (const auto& form : forms_) {
        if (!form->isVisible())
            continue;
        const QRect inner = form->geometry();
        const QRect outer = form->frameGeometry();
        // Equal rectangles mean no frame is known for this window, so it must not overwrite the
        // remembered margins with zeros.
        if (inner == outer)
            continue;
        // A client area starting at (104, 130) in a frame starting at (100, 100) gives a left
        // margin of 4 and a top margin of 30.
        knownMargins_ = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
        break;
    }
    return knownMargins_;
}

void TApplication::MainIconified(TForm* main) {
    if (parking_.IsParked() || iconifyPending_)
        return;
    iconifyPending_ = true;
    focusBeforeMinimise_ = QApplication::focusWidget();
    if (const auto active = activeAtIconify_.ActiveWhenIconified()) {
        // The window the window manager named active when it iconified the
        // main window; one it has activated since (xfwm4 hands the
        // activation on before its report) is not the user's.
        TForm* form = FormById(*active);
        // If the focus is already inside the named window, that more exact control is kept.
        if (form && (!focusBeforeMinimise_ || focusBeforeMinimise_->window() != form)) {
            order_.Activated(*active);
            focusBeforeMinimise_ = form->focusWidget() ? form->focusWidget() : form;
        }
    }
    // This copy is put back when the posted step runs, which undoes whatever reached order_ in
    // between.
    orderAtIconify_ = order_;
    QTimer::singleShot(0, main, [this, main] {
        RunGuarded([this, main] {
            if (!iconifyPending_)
                return;
            iconifyPending_ = false;
            order_ = orderAtIconify_;
            // The main window may have been shown again before this step ran; then nothing is
            // parked and the remembered focus is dropped.
            if (CurrentSystemShow(*main) == SystemShow::Minimised)
                Minimise(main);
            else
                focusBeforeMinimise_.clear();
        });
    });
}

void TApplication::Minimise(TForm* iconifiedMain) {
    if (parking_.IsParked())
        return;
    KnownFrameMargins();  // remember the frame while windows are still shown
    // For an iconified main window, MainIconified has already recorded the focus, and reading it
    // again here could pick up a later one.
    if (!iconifiedMain)
        focusBeforeMinimise_ = QApplication::focusWidget();
    std::vector<WindowParking::Shown> shown;
    for (int id : FrontToBack(order_, forms_.size())) {
        TForm* f = FormById(id);
        if (!f)
            continue;
        if (f == iconifiedMain) {
            // Its on-screen state is minimised by now; parking it as such would make Restore bring
            // it back as an icon.
            shown.push_back({id, TWindowState::wsNormal});
            continue;
        }
        if (f->isVisible())
            shown.push_back({id, OnScreenState(*f)});
    }
    // Parking comes before hiding, so IsMinimised() is already true and the forms ignore state
    // changes that hiding causes. Each id in shown came from a successful FormById, hence no null
    // check in the loop.
    parking_.Park(shown);
    for (const auto& s : shown) FormById(s.id)->HideParked();
    ownedApplicationWindow_->SetTitle(QString::fromStdString(title_));
    ownedApplicationWindow_->ShowAsIcon();
}

void TApplication::Restore() {
    if (!parking_.IsParked())
        return;
    ownedApplicationWindow_->Withdraw();
    for (const auto& [id, command] : parking_.Unpark()) {
        if (TForm* f = FormById(id))
            f->ShowParked(command);
    }
    // The pointer is null if the control was destroyed while the program was parked; the main
    // window is activated instead.
    QWidget* focus = focusBeforeMinimise_.data();
    focusBeforeMinimise_.clear();
    if (focus && focus->window()->isVisible()) {
        focus->window()->activateWindow();
        if (focus != focus->window())
            focus->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (mainForm_ && mainForm_->isVisible())
        mainForm_->activateWindow();
}

void TApplication::ShowException(const std::string& message) {
    const QString text = QString::fromStdString(std::string(CutText(message)) + ".");
    const QString caption = QString::fromStdString(std::string(CutText(title_, MaxCaptionBytes)));
    // Only the message box takes input while it is open; the windows and the
    // focus come back as they were afterwards.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Only forms disabled here are enabled again: a second box opened over the first finds none
    // enabled and so leaves them disabled. QPointer covers a form destroyed while the box is open.
    std::vector<QPointer<TForm>> disabled;
    for (const auto& form : forms_) {
        if (form->isVisible() && form->isEnabled()) {
            form->setEnabled(false);
            disabled.emplace_back(form.get());
        }
    }
    {
        // The scope closes before the windows are activated again; otherwise FormActivated would
        // hand that activation back to the box.
        OpenBoxScope open(openBoxes_);
        services_.messageBox.MessageBox(applicationWindow_, text, caption, MB_OK | MB_ICONSTOP);
    }
    for (const auto& form : disabled) {
        if (form)
            form->setEnabled(true);
    }
    if (active && active->isVisible())
        active->activateWindow();
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void TApplication::ActivateBox() const {
    if (!BoxOpen())
        return;
    // The call may have been posted, so the box can have closed or become active by the time it
    // runs.
    QWidget* box = QApplication::activeModalWidget();
    if (!box)
        return;
    if (box->isActiveWindow())
        return;
    box->raise();
    if (!activation_->Request(*box, QApplication::activeWindow()))
        box->activateWindow();
}

void TApplication::DestroyForms() {
    // The watch was built on the main form, so it must go before that form does.
    activeWatch_.reset();
    // Plain hide() skips the choice of a next window that Hide() makes, so no form is activated
    // during the clean-up.
    for (const auto& form : forms_) form->hide();
    while (!forms_.empty()) {
        forms_.pop_back();
        // The variable is cleared after its form is destroyed, so it is still set during the
        // form's destructor. Adopt's default leaves this function empty, hence the test.
        if (clearVariables_.back())
            clearVariables_.back()();
        clearVariables_.pop_back();
    }
    mainForm_ = nullptr;
}
