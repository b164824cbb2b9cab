#pragma once

#include <QMargins>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ErrorDisplay.h"
#include "app/FormHost.h"
#include "app/ProgramHelp.h"
#include "core/TimeText.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/windowing/ActiveAtIconify.h"
#include "platform/windowing/WindowOrder.h"
#include "platform/windowing/WindowParking.h"

class QWidget;
class QObject;
class IClock;
class ITimerService;
class IMessageBox;
class ISound;
class IHelpEngine;
class IProfile;
class ApplicationWindow;

// Every system service the program uses, injected at start-up (real ones in the
// executable, doubles in tests).
struct Services {
    IClock& clock;
    ITimerService& timers;
    IMessageBox& messageBox;
    ISound& sound;
    IHelpEngine& help;
    IProfile& profile;
};

class TForm;

// The application object: title, help file name, time settings, main window,
// the application window (the program's stand-in icon) and the event loop.
// One per process. It is the host of its forms and, while it lives, the
// guard's error display.
class TApplication : public FormHost, public ErrorDisplay {
public:
    // Reads the time settings from the services' profile.
    explicit TApplication(const Services& services);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);  // ApplicationTitle, cut to 255
    const std::string& HelpFileName() const { return helpFileName_; }
    void SetHelpFileName(const std::string& name);

    TForm* MainForm() const { return mainForm_; }
    QWidget* ApplicationWindow() const { return applicationWindow_; }
    bool IsMinimised() const override;  // the whole program is parked as its icon
    const Services& GetServices() const { return services_; }
    // The regional time settings, read once when the application is made.
    const TimeSettings& GetTimeSettings() const { return timeSettings_; }

    // The component kinds the layouts may use.
    const ComponentRegistry& Components() const override { return components_; }
    ComponentRegistry& Components() { return components_; }
    ITimerService& Timers() const override { return services_.timers; }

    // The program's help, put in place by the help layer; null until then.
    ProgramHelp* Help() const { return help_.get(); }
    void SetHelp(std::unique_ptr<ProgramHelp> help);
    void ContextHelp(QObject* control) override;

    // Creating a window: the form object, owned by the application; its layout
    // and creation handler. On a load error the half-made form is discarded,
    // the variable stays empty and the error passes on. The first form created
    // becomes the main window.
    template <class T>
    void CreateForm(T*& variable) {
        auto form = std::make_unique<T>();
        form->Create(*this, T::LayoutResource);
        variable = form.get();
        Adopt(std::move(form), [&variable] { variable = nullptr; });
    }
    void Adopt(std::unique_ptr<TForm> form, std::function<void()> clearVariable = {});
    bool IsMainForm(const TForm* form) const override { return form && form == mainForm_; }

    // The event loop: runs until the quit request; returns its exit code.
    int Run();
    // Posts the quit request (closing the main window).
    void Terminate() override;

    // Minimise the program: park every shown window and show the application
    // window minimised. Restore: bring back exactly the parked windows.
    // iconifiedMain: the main window when the window system has iconified it
    // already (its minimise box); it is parked as normal.
    void Minimise(TForm* iconifiedMain = nullptr);
    void Restore();
    // The window system iconified the main window (its minimise box): the
    // program is minimised once the event is done. The focus and the window
    // order are taken now, before the window manager hands the activation on
    // to another of the program's windows (mutter, KWin and xfwm4 do).
    void MainIconified(TForm* main) override;

    // The default error display: the message plus a full stop, captioned with
    // the title, owned by the application window, every other window of the
    // program disabled while it is open.
    void ShowException(const std::string& message) override;
    // The default error display is open: the window manager's close and
    // minimise requests to the program's windows change nothing meanwhile.
    bool BoxOpen() const override { return openBoxes_ > 0; }
    // Brings the open box in front and gives it the activation again.
    void ActivateBox() const override;

    // Window bookkeeping from the forms' events.
    void FormActivated(TForm* form) override;
    // The choice of the window to activate when form is hidden; null if none.
    TForm* NextWindowAfterHiding(TForm* form) const override;
    // Frame margins of a window already shown (zero before any), for centring
    // a window before its own frame exists.
    QMargins KnownFrameMargins() const override;

    // Clean-up: hide all windows, destroy them newest first.
    void DestroyForms();

private:
    TForm* FormById(int id) const;
    // The id of the form whose X window this is; 0 for none.
    int IdOfNativeWindow(unsigned long window) const;

    Services services_;
    TimeSettings timeSettings_;
    ErrorDisplay* previousDisplay_ = nullptr;
    std::string title_;
    std::string helpFileName_;
    TForm* mainForm_ = nullptr;
    QWidget* applicationWindow_ = nullptr;
    std::unique_ptr<class ApplicationWindow> ownedApplicationWindow_;
    std::unique_ptr<class X11ActivationFilter> activationFilter_;
    std::unique_ptr<class X11Activation> activation_;
    std::unique_ptr<class X11ActiveWindowWatch> activeWatch_;
    ComponentRegistry components_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<std::function<void()>> clearVariables_;
    mutable QMargins knownMargins_;
    WindowOrder order_;
    WindowParking parking_;
    QPointer<QWidget> focusBeforeMinimise_;
    int openBoxes_ = 0;
    bool iconifyPending_ = false;
    WindowOrder orderAtIconify_;
    ActiveAtIconify activeAtIconify_;
    std::unique_ptr<ProgramHelp> help_;
};

// The one application object, set by the start sequence for the program's
// own windows and main; nothing beneath them reads it.
extern TApplication* Application;
