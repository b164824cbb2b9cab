#pragma once

#include <QWidget>
#include <functional>

// The application window: the program's stand-in icon. A real top-level window
// carrying the title and the application icon; it is never shown while the
// program is shown, and shown minimised while the program is minimised.
// Restoring it restores the program; closing it closes the main window.
class ApplicationWindow : public QWidget {
    Q_OBJECT
public:
    ApplicationWindow(std::function<void()> onRestore, std::function<void()> onClose);

    // The title, which is also the icon's name.
    void SetTitle(const QString& title);
    // Maps the window iconified (the program's icon).
    void ShowAsIcon();
    // Withdraws it again without telling anyone.
    void Withdraw();
    bool IsIcon() const { return icon_; }

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::function<void()> onRestore_;
    std::function<void()> onClose_;
    bool icon_ = false;
};
