#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

#include "app/HandlerBinding.h"
#include "platform/components/FormWindow.h"
#include "platform/layout/ComponentReader.h"
#include "platform/windowing/IconWatch.h"
#include "platform/windowing/WindowParking.h"
#include "platform/windowing/WindowState.h"

class FormHost;
class QObject;
class X11StateWatcher;

// The form base class every window derives from: its layout and handlers, and
// the window operations show, close, hide and restore.
class TForm : public FormWindow {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Loads the layout resource (properties, controls, menu, events bound to
    // this form's handlers, each run under the guard), then runs the creation
    // handler named by the layout's OnCreate. A load error (EReadError and the
    // like) passes on to the caller, who discards the form; an error of the
    // creation handler goes to the default error display.
    void Create(FormHost& host, const QString& layoutResource);

    // Makes the window visible (centred at the first showing when its
    // Position says so, in its recorded state), then raises and activates it.
    // A window the window system has minimised (the user's minimise button)
    // is restored to its normal state first: the window managers draw that
    // button on every window and show no icons, so an iconified window would
    // stay out of sight.
    void Show();
    // The main window ends the program; any other is hidden.
    void Close();
    // Hides the window and hands the activation on to the next window.
    void Hide();

    TWindowState WindowState() const { return windowState_; }
    // Restore the window is SetWindowState(wsNormal): nothing happens when the
    // recorded state is normal already.
    void SetWindowState(TWindowState state);

    // The application holding the form; null until Create.
    FormHost* Host() const { return host_; }

    // Hiding and showing while the program is minimised and restored; the
    // recorded window state does not change.
    void HideParked();
    void ShowParked(ShowCommand command);

protected:
    // Adds one of this form's handlers by name, for the layout's events.
    void AddHandler(const QString& name, std::function<void(QObject* sender)> handler);
    // Adds every handler of a table written from the layout.
    template <class Form, std::size_t N>
    void AddHandlers(const HandlerBinding<Form> (&table)[N]) {
        for (const HandlerBinding<Form>& entry : table)
            AddHandler(QString::fromLatin1(entry.name),
                       [form = static_cast<Form*>(this), method = entry.method](QObject* sender) {
                           (form->*method)(sender);
                       });
    }

    // The binding written from the window's layout at build time: the
    // handlers, added before the layout loads, and the members, each set by a
    // checked lookup once it has loaded (a missing control is a load error).
    virtual void BindHandlers() {}
    virtual void BindLayout() {}
    // Runs after the binding and before the creation handler.
    virtual void Loaded() {}

    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ApplyShowState(TWindowState state, bool activate);
    void SystemStateChanged();
    void LeaveFullScreen();
    void UndoSystemMinimise();
    // A parked window shown again minimised, until the window manager has
    // shown it iconic: KWin maps it normal (it ignores the iconic start),
    // and is then asked once to iconify it, as a taskbar asks.
    void WatchParkedIconic();
    void ParkedIconicReport();
    void EndParkedIconicWatch();

    FormHost* host_ = nullptr;
    HandlerRegistry handlers_;
    TWindowState windowState_ = TWindowState::wsNormal;
    bool minimisedBySystem_ = false;  // wsMinimized came from the window system
    bool settingState_ = false;       // our own state changes are not the system's
    IconWatch parkedIconic_;
    std::unique_ptr<X11StateWatcher> parkedIconicReports_;  // while parkedIconic_ watches
};
