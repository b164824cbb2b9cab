#pragma once

#include <QObject>
#include <functional>

// Calls back on every key or mouse-button press the program receives, before
// it is handled; the presses themselves go on as usual. Installed on the
// application object for its lifetime.
class UserInputFilter : public QObject {
    Q_OBJECT
public:
    explicit UserInputFilter(std::function<void()> pressed);
    ~UserInputFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> pressed_;
};
