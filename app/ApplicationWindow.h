#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/windowing/IconWatch.h"

class X11StateWatcher;

// The application window: the program's stand-in icon. A real top-level window
// carrying the title and the application icon; it is never shown while the
// program is shown, and shown minimised while the program is minimised.
// Restoring it restores the program; closing it closes the main window.
// What counts as the user's restore is IconWatch's rule, on the window
// manager's own reports.
class ApplicationWindow : public QWidget {
    Q_OBJECT
public:
    ApplicationWindow(std::function<void()> onRestore, std::function<void()> onClose);
    ~ApplicationWindow() override;

    // The title, which is also the icon's name.
    void SetTitle(const QString& title);
    // Maps the window iconified (the program's icon).
    void ShowAsIcon();
    // Withdraws it again without telling anyone.
    void Withdraw();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void SystemReport();

    std::function<void()> onRestore_;
    std::function<void()> onClose_;
    bool icon_ = false;
    bool iconifying_ = false;  // our own iconify request is under way
    IconWatch watch_;
    std::unique_ptr<X11StateWatcher> x11Watcher_;
};
