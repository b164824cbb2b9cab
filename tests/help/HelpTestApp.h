#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "app/Form.h"
#include "help/HelpRequests.h"
#include "help/InstalledHelp.h"
#include "platform/components/RegisterStandardComponents.h"
#include "platform/layout/ComponentRegistry.h"
#include "tests/support/TestServices.h"
#include "tests/support/WaitFor.h"

// An edit field that remembers the keys that reached its own key handling.
class KeyRecordingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int f1Presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1)
            ++f1Presses;
        QLineEdit::keyPressEvent(event);
    }
};

// A window of the program loaded from its real layout. Its handlers do
// nothing, except Help > Contents and Help > Search, which make the help
// requests as the clock window's do.
class LayoutForm : public TForm {
public:
    explicit LayoutForm(TApplication& app) {
        for (const char* name : {"FormCreate", "Timer1Timer", "Exit1Click", "SetAlarms1Click", "About1Click",
                                 "OKButtonClick", "OKBtnClick", "CancelBtnClick", "Button1Click"})
            AddHandler(name, [](QObject*) {});
        AddHandler("Contents1Click", [&app](QObject*) { app.Help()->Contents(); });
        AddHandler("Search1Click", [&app](QObject*) { app.Help()->Search(); });
    }
};

// The program as the help layer sees it: the real application object with
// doubles for its services and help installed, and the clock window, About
// box and alarm dialog from their layouts; the two dialogs have an extra
// key-recording edit field each.
class HelpTestApp {
public:
    // engine: another help engine in place of the recording one.
    explicit HelpTestApp(IHelpEngine* engine = nullptr) {
        app = std::make_unique<TApplication>(engine ? services.With(*engine) : services.Get());
        RegisterStandardComponents(app->Components());
        InstallHelp(*app);
        app->SetTitle("Wekkary");
        app->SetHelpFileName("wekkary.hlp");
        clockWindow = Load(":/layouts/Form1.json", nullptr);  // no control takes the focus there
        app->SetHelpFileName("WEKKARY.HLP");                  // as the clock window's creation does
        aboutBox = Load(":/layouts/AboutBox.json", &aboutEdit);
        alarmDialog = Load(":/layouts/BtnRightDlg.json", &dialogEdit);
    }
    ~HelpTestApp() { app.reset(); }
    HelpTestApp(const HelpTestApp&) = delete;
    HelpTestApp& operator=(const HelpTestApp&) = delete;

    // Shows the window and waits until it is the active one.
    static bool Activate(QWidget& window) {
        if (auto* form = qobject_cast<TForm*>(&window))
            form->Show();
        else
            window.show();
        window.activateWindow();
        return WaitUntilActive(&window);
    }
    // A key-down as the window system delivers it: to the window, which hands
    // it to its focus widget (or an open menu). True when it was used up.
    static bool PressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(window.windowHandle(), &press);
        return press.isAccepted();
    }

    // The requests of the help installed on the application.
    const HelpRequests& Requests() const {
        return static_cast<const InstalledHelp&>(*app->Help()).Requests();
    }

    TestServices services;
    RecordingHelpEngine& help = services.help;
    std::unique_ptr<TApplication> app;
    TForm* clockWindow = nullptr;
    TForm* aboutBox = nullptr;
    TForm* alarmDialog = nullptr;
    KeyRecordingEdit* aboutEdit = nullptr;
    KeyRecordingEdit* dialogEdit = nullptr;

private:
    TForm* Load(const char* layout, KeyRecordingEdit** edit) {
        auto form = std::make_unique<LayoutForm>(*app);
        form->Create(*app, QString::fromLatin1(layout));
        if (edit) {
            *edit = new KeyRecordingEdit(form->ClientArea());
            (*edit)->setObjectName("RecordingEdit");
        }
        TForm* raw = form.get();
        app->Adopt(std::move(form));
        return raw;
    }
};
