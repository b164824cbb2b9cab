#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

// The title bar the program draws itself where the display server leaves the
// window frame to the client (Qt's Wayland plugin): the window's caption, a
// close box and, where the window's flags ask for one, a minimise box. Qt's
// own title bar there draws a maximise box on every window, whatever the
// flags say, and a click on it maximises a fixed-size window, which the
// compositor then refuses as a protocol error. The program's windows are all
// fixed-size, so this bar has no maximise box.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    // Whether windows need a bar of the program's own: on Wayland.
    static bool Wanted();

    // Puts a caption bar on top of window, which then has no frame from the
    // toolkit (its flags keep only its type): its top contents margin grows
    // by the bar's height. Gives nothing where no bar is wanted.
    static CaptionBar* Attach(QWidget& window);

    // Whether the bar has a minimise box (none at first).
    void SetMinimiseBox(bool shown);

    // The bar's height in pixels for a window with the given font.
    static int HeightFor(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    enum class Box { None, Minimise, Close };

    explicit CaptionBar(QWidget& window);
    bool HasMinimiseBox() const { return minimiseBox_; }
    QRect BoxRect(Box box) const;
    Box BoxAt(const QPoint& point) const;
    void Press(Box box);

    QWidget& window_;
    Box pressed_ = Box::None;
    bool minimiseBox_ = false;
    // Where a press on the caption was, until the pointer moves far enough
    // from it to move the window.
    std::optional<QPoint> dragFrom_;
};
