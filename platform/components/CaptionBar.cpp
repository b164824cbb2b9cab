/*
 * Draws and runs a title bar as a child widget laid over the top of its window. Attach strips the
 * toolkit's frame and makes room through the contents margins; from then on an event filter on the
 * window keeps the bar's width right and repaints it when the title, activation or state changes.
 * BoxRect is the one source of box geometry, shared by painting and hit testing. A left press
 * either arms a box, which acts on release, or marks the start of a possible window move.
 */
#include "platform/components/CaptionBar.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace {

// The bar is the text's height plus this much, and never lower than kMinimumHeight.
constexpr int kTextPadding = 6;
constexpr int kMinimumHeight = 20;
// Space around each box inside the bar, and around the symbol inside a box.
constexpr int kBoxMargin = 2;
constexpr int kSymbolMargin = 4;

}  // namespace

bool CaptionBar::Wanted() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int CaptionBar::HeightFor(const QWidget& window) {
    return std::max(kMinimumHeight, window.fontMetrics().height() + kTextPadding);
}

CaptionBar* CaptionBar::Attach(QWidget& window) {
    if (!Wanted())
        return nullptr;
    // A second call returns the same bar, so the top margin grows only once.
    if (auto* existing = window.findChild<CaptionBar*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    // With any title or box hint set, Qt would draw its own frame again.
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto* bar = new CaptionBar(window);
    QMargins margins = window.contentsMargins();
    margins.setTop(margins.top() + bar->height());
    window.setContentsMargins(margins);
    // The event filter sees only later resizes, so the present width is set here.
    bar->setGeometry(0, 0, window.width(), bar->height());
    bar->raise();
    return bar;
}

void CaptionBar::SetMinimiseBox(bool shown) {
    minimiseBox_ = shown;
    update();
}

CaptionBar::CaptionBar(QWidget& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("CaptionBar"));
    setFixedHeight(HeightFor(window));
    window.installEventFilter(this);
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched != &window_)
        return false;
    switch (e->type()) {
        case QEvent::Resize:
            setGeometry(0, 0, window_.width(), height());
            break;
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
            update();
            break;
        default:
            break;
    }
    // The window still has to handle these events itself, so none is swallowed.
    return false;
}

QRect CaptionBar::BoxRect(Box box) const {
    // With a bar 200 pixels wide and 24 high, side is 20: the close box starts at x 178 and the
    // minimise box at 156.
    const int side = height() - 2 * kBoxMargin;
    const QRect close(width() - kBoxMargin - side, kBoxMargin, side, side);
    switch (box) {
        case Box::Close:
            return close;
        case Box::Minimise:
            // A null rectangle contains no point and counts as empty, so a hidden box is neither
            // hit nor painted.
            return HasMinimiseBox() ? close.translated(-(side + kBoxMargin), 0) : QRect();
        case Box::None:
            break;
    }
    return {};
}

CaptionBar::Box CaptionBar::BoxAt(const QPoint& point) const {
    for (Box box : {Box::Close, Box::Minimise})
        if (BoxRect(box).contains(point))
            return box;
    return Box::None;
}

void CaptionBar::paintEvent(QPaintEvent* /*e*/) {
    QPainter p(this);
    const bool active = window_.isActiveWindow();
    // Colours come from the Active group even for an inactive window; only the role changes.
    const QPalette& pal = palette();
    p.fillRect(rect(), active ? pal.color(QPalette::Active, QPalette::Highlight)
                              : pal.color(QPalette::Active, QPalette::Mid));
    const QColor ink = active ? pal.color(QPalette::Active, QPalette::HighlightedText)
                              : pal.color(QPalette::Active, QPalette::Light);

    // The leftmost box shown bounds the caption: in a 200 by 24 bar with both boxes the text gets
    // x 20 to 156, and a window too narrow for that gives width 0 rather than a negative one.
    const QRect boxes = BoxRect(HasMinimiseBox() ? Box::Minimise : Box::Close);
    const QRect textRect(boxes.width(), 0, std::max(0, boxes.left() - boxes.width()), height());
    p.setPen(ink);
    p.drawText(textRect, Qt::AlignCenter,
               fontMetrics().elidedText(window_.windowTitle(), Qt::ElideRight, textRect.width()));

    for (Box box : {Box::Close, Box::Minimise}) {
        const QRect r = BoxRect(box);
        if (r.isEmpty())
            continue;
        p.fillRect(r, pal.color(QPalette::Active, QPalette::Button));
        p.setPen(pal.color(QPalette::Active, pressed_ == box ? QPalette::Dark : QPalette::Shadow));
        // The outline drawRect draws reaches one pixel beyond the rectangle's width and height, so
        // it is shrunk to stay inside the box.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QRect s = r.adjusted(kSymbolMargin, kSymbolMargin, -kSymbolMargin, -kSymbolMargin);
        p.setPen(QPen(pal.color(QPalette::Active, QPalette::ButtonText), 2));
        if (box == Box::Close) {
            p.drawLine(s.topLeft(), s.bottomRight());
            p.drawLine(s.bottomLeft(), s.topRight());
        } else {
            p.drawLine(s.bottomLeft(), s.bottomRight());
        }
    }
}

void CaptionBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    pressed_ = BoxAt(e->position().toPoint());
    if (pressed_ != Box::None) {
        update();
        return;
    }
    dragFrom_ = e->position().toPoint();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* e) {
    // The start point is cleared when the move begins, so one press asks for at most one move.
    if (!dragFrom_ || !(e->buttons() & Qt::LeftButton))
        return;
    if ((e->position().toPoint() - *dragFrom_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragFrom_.reset();
    // The compositor moves the window while the button is held. Asked at
    // the press, a quick click's release could reach it first, and the move
    // would go on with the button up.
    if (QWindow* handle = window_.windowHandle())
        handle->startSystemMove();
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // Copied first, since the pressed look is cleared before Press may close the window.
    const Box pressed = pressed_;
    pressed_ = Box::None;
    dragFrom_.reset();
    update();
    // Only a release over the box that was pressed acts; sliding off it cancels.
    if (pressed != Box::None && pressed == BoxAt(e->position().toPoint()))
        Press(pressed);
}

void CaptionBar::Press(Box box) {
    if (box == Box::Close) {
        window_.close();
        return;
    }
    // As the toolkit's own title bar does: the compositor is asked to
    // minimise the window.
    if (QWindow* handle = window_.windowHandle())
        handle->setWindowState(Qt::WindowMinimized);
}
