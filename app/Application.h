#pragma once

#include <string>

class QWidget;
class IClock;
class ITimerService;
class IMessageBox;
class ISound;
class IHelpEngine;
class IProfile;

// Every system service the program uses, injected at start-up (real ones in the
// executable, doubles in tests).
struct Services {
    IClock* clock = nullptr;
    ITimerService* timers = nullptr;
    IMessageBox* messageBox = nullptr;
    ISound* sound = nullptr;
    IHelpEngine* help = nullptr;
    IProfile* profile = nullptr;
};

class TForm;

// The application object: title, help file name, main window, the application
// window (the program's stand-in icon) and the event loop. One per process.
class TApplication {
public:
    explicit TApplication(const Services& services);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);  // ApplicationTitle, cut to 255
    const std::string& HelpFileName() const { return helpFileName_; }
    void SetHelpFileName(const std::string& name);

    TForm* MainForm() const { return mainForm_; }
    QWidget* ApplicationWindow() const { return applicationWindow_; }
    bool IsMinimised() const;  // the whole program is parked as its icon
    const Services& GetServices() const { return services_; }

    // The rest (forms, minimise/restore of the program, the event loop) is the
    // application layer's own.
private:
    Services services_;
    std::string title_;
    std::string helpFileName_;
    TForm* mainForm_ = nullptr;
    QWidget* applicationWindow_ = nullptr;
    friend class TApplicationPrivate;
};

// The one application object, set by the start sequence.
extern TApplication* Application;
