/*
 * Puts off loading three standard icons until something paints or measures them; other icons go
 * straight to QProxyStyle. standardIcon returns an icon around an engine that remembers the base
 * style, the icon wanted and the layout direction. The engine asks the style on first use and
 * keeps the answer.
 */
#include "platform/components/ToolkitStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <optional>

namespace {

// An icon asked of the base style at its first real use.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Answered without loading the icon, so a mere null test does not defeat the delay; it stays
    // false even if the style has no such icon.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The copy takes along an icon already loaded; otherwise it loads its own.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        // An empty optional means not asked yet, so an empty icon from the style is kept and not
        // asked for again.
        if (!icon_) {
            QStyleOption option;
            option.direction = direction_;
            // The QPointer turns null if the style is destroyed before the first use, which then
            // gives an empty icon.
            icon_ = style_ ? style_->standardIcon(which_, &option) : QIcon();
        }
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon ToolkitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton &&
        icon != SP_LineEditClearButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Settled now and stored by value, since the option and the widget may be gone when the icon
    // is loaded.
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // The engine gets the base style, not this one, which would answer with another deferred icon
    // without end. QIcon owns the engine.
    return QIcon(new DeferredIconEngine(baseStyle(), icon, direction));
}
