#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/windowing/FocusMemory.h"

// Gives a window its focus memory: follows which of its controls takes the
// focus and, whenever the window becomes active (a later showing, coming back
// from another window, the end of a message box), gives the focus back to it.
// Before any control has had the focus, the window's active control gets it.
// Owned by the window.
class FocusMemoryFilter : public QObject {
    Q_OBJECT
public:
    using ActiveControl = std::function<QWidget*()>;

    static FocusMemoryFilter* Install(QWidget& window, ActiveControl activeControl = {});

    QWidget* Remembered() const { return remembered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusMemoryFilter(QWidget& window, ActiveControl activeControl);
    void FocusChanged(QWidget* now);
    void Restore();

    QWidget& window_;
    ActiveControl activeControl_;
    FocusMemory memory_;
    QPointer<QWidget> remembered_;
};
