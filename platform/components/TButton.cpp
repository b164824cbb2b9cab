/*
 * Draws a push button whose caption is kept apart from Qt's own button text, and reads its
 * properties from a layout. Painting runs in layers: the style's bevel, then the virtual
 * PaintFace, then the focus frame around the virtual CaptionRect, so a derived button changes the
 * face by overriding these two. A click goes through the virtual Pressed to the stored handler.
 */
#include "platform/components/TButton.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <memory>

#include "platform/layout/ComponentRegistry.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Keeps Qt's automatic default-button handling in dialogs from competing with the Default flag
    // kept here.
    setAutoDefault(false);
    // Gives the property a value of the right type even when the layout names no help context.
    setProperty("HelpContext", QVariant::fromValue<quint32>(0));
    connect(this, &QPushButton::clicked, this, [this] { Pressed(); });
    // The default look follows the focus anywhere in the window.
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
}

void TButton::SetCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
    // A reader hears of a new name; with none active this costs one test.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TButton::SetDefault(bool on) {
    if (on == default_)
        return;
    default_ = on;
    update();
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // The event tells which state changed, not its new value, so the flag is set for switching off
    // as well.
    changed.defaultButton = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QChar TButton::MnemonicOf(const QString& caption) {
    // Stops one short of the end, so a trailing "&" marks nothing. In "Save && E&xit" the pair is
    // skipped as a whole and the result is "x".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

QString TButton::ShownText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and keeps what follows: "Save && E&xit" becomes "Save & Exit". A lone "&"
        // at the very end is kept.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

bool TButton::DrawnAsDefault() const {
    const QWidget* focused = window()->focusWidget();
    if (focused == this)
        return true;
    // The cast also gives null when no widget has the focus, so the Default button keeps its look
    // then.
    return default_ && !qobject_cast<const QAbstractButton*>(focused);
}

QSize TButton::CaptionSize() const {
    return fontMetrics().size(Qt::TextShowMnemonic | Qt::TextSingleLine, caption_);
}

QRect TButton::CaptionRect() const {
    QRect area(QPoint(0, 0), CaptionSize());
    area.moveCenter(rect().center());
    return area;
}

void TButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style supplies the bevel only; caption and picture are drawn by PaintFace.
    option.text.clear();
    option.icon = QIcon();
    if (DrawnAsDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    else
        option.features &= ~QStyleOptionButton::DefaultButton;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    QPoint shift;
    if (isDown() || isChecked())
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    PaintFace(painter, shift);

    if (!hasFocus())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // initFrom has set the rectangle to the whole widget, so this must come after it. The frame
    // lies two pixels outside the caption at the sides and one above and below, and moves with a
    // pressed face.
    focus.rect = CaptionRect().translated(shift).adjusted(-2, -1, 2, 1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TButton::PaintFace(QPainter& painter, QPoint shift) {
    PaintCaption(painter, CaptionRect().translated(shift));
}

void TButton::PaintCaption(QPainter& painter, const QRect& rect) {
    style()->drawItemText(&painter, rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                          palette(), isEnabled(), caption_, QPalette::ButtonText);
}

void TButton::Pressed() {
    if (onClick_)
        onClick_(this);
}

// A property absent from the layout leaves the button's present value, which is how a caption or
// flag set beforehand by a kind survives.
void ReadButtonProperties(TButton& button, ComponentReader& reader) {
    button.setGeometry(reader.Bounds({75, 25}));
    if (auto caption = reader.String("Caption"))
        button.SetCaption(*caption);
    if (auto on = reader.Bool("Default"))
        button.SetDefault(*on);
    if (auto on = reader.Bool("Cancel"))
        button.SetCancel(*on);
    if (auto font = reader.Font("Font"))
        button.setFont(*font);
    reader.Bool("ParentFont");
    if (auto enabled = reader.Bool("Enabled"))
        button.setEnabled(*enabled);
    // Only an explicit false acts: a child that was never hidden appears together with its parent.
    if (auto visible = reader.Bool("Visible"); visible && !*visible)
        button.hide();
    if (auto tabOrder = reader.Int("TabOrder"))
        button.setProperty("TabOrder", *tabOrder);
    // Takes the button out of the Tab order while a click still gives it the focus.
    if (auto tabStop = reader.Bool("TabStop"); tabStop && !*tabStop)
        button.setFocusPolicy(Qt::ClickFocus);
    reader.HelpContext(button);
    button.SetOnClick(reader.Event("OnClick"));
}

void RegisterTButton(ComponentRegistry& registry) {
    registry.Add("TButton", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto button = std::make_unique<TButton>(context.parent);
        ReadButtonProperties(*button, reader);
        return button.release();
    });
}
