#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/windowing/IconWatch.h"

class X11StateWatcher;

// The application window: the program's stand-in icon. A real top-level window
// carrying the title and the application icon; it is never shown while the
// program is shown, and shown minimised while the program is minimised. While
// the window manager has it iconic it has a real size with the icon painted,
// which shells that show minimised windows (GNOME's overview) show.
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
    void paintEvent(QPaintEvent* e) override;

private:
    // The size while iconic, and the icon painted in its middle at the size
    // GNOME's overview gives every window's application icon.
    static constexpr QSize kIconArea{96, 96};
    static constexpr QSize kIconPicture{64, 64};

    void SystemReport();
    // The size of the X11 window (not on other window systems, where it stays 1x1).
    void TakeSize(QSize size);

    std::function<void()> onRestore_;
    std::function<void()> onClose_;
    bool icon_ = false;
    bool iconifying_ = false;  // our own iconify request is under way
    QSize x11Size_{1, 1};
    IconWatch watch_;
    std::unique_ptr<X11StateWatcher> x11Watcher_;
};
