/*
 * Builds a top-level window around a client area of fixed size. The constructor sets up an empty
 * window with a default frame; LoadFromLayout then applies the root node's properties, works out
 * the layout scale from the form font, and builds the children onto the client area. The caller's
 * build context carries the parent, form and scale to that step, so they are set before it. The
 * menu and the active control are found by name last, once the children exist.
 */
#include "platform/components/FormWindow.h"

#include <QMenuBar>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Colors.h"
#include "platform/DisplayScaling.h"
#include "platform/Fonts.h"
#include "platform/components/CaptionBar.h"
#include "platform/components/TMainMenu.h"
#include "platform/components/WaylandFixedSize.h"
#include "platform/layout/LayoutLoader.h"

namespace {

// Only these names are read from the root node; EventHandler gives an empty function for any
// other.
const std::initializer_list<const char*> kFormEvents = {
    "OnCreate",  "OnShow",    "OnHide",     "OnClose", "OnCloseQuery", "OnActivate", "OnDeactivate",
    "OnDestroy", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnResize",     "OnPaint"};

// Text heights that differ by less than this are the same for the scaling rule.
constexpr double kSameHeight = 0.01;

}  // namespace

FormWindow::FormWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window always takes the size its layout asks for, so it follows the client area and the
    // menu bar and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    layout->addWidget(client_);
    setProperty("HelpContext", QVariant::fromValue<quint32>(0));
    setAutoFillBackground(true);
    // Must come before ApplyFrame, which tests caption_ to choose between the toolkit's frame and
    // none.
    caption_ = CaptionBar::Attach(*this);
    WaylandFixedSize::Attach(*this);
    ApplyFrame("bsSingle", {"biSystemMenu", "biMinimize", "biMaximize"});
}

quint32 FormWindow::HelpContext() const {
    return property("HelpContext").value<quint32>();
}

void FormWindow::ApplyFrame(const QString& borderStyle, const QStringList& borderIcons) {
    // CustomizeWindowHint turns off the toolkit's default boxes, so only those added below appear.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons.contains("biSystemMenu"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // A dialog frame has neither minimise nor maximise box; the frame is never
    // resizable, so a maximise box would do nothing.
    if (borderStyle == "bsSingle" && borderIcons.contains("biSystemMenu") &&
        borderIcons.contains("biMinimize"))
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons.contains("biHelp") && borderStyle == "bsDialog")
        flags |= Qt::WindowContextHelpButtonHint;
    if (caption_) {
        // The program's own title bar shows the boxes; the toolkit draws no frame.
        caption_->SetMinimiseBox((flags & Qt::WindowMinimizeButtonHint) != 0);
        // Replaces every hint gathered above; of those, only the minimise box has been passed on
        // to the title bar.
        flags = Qt::Window | Qt::FramelessWindowHint;
    }
    // Qt hides a visible widget when its flags change, so a window already on screen has to be
    // shown again afterwards.
    setWindowFlags(flags);
}

void FormWindow::LoadFromLayout(const LayoutNode& root, const ComponentRegistry& registry,
                                BuildContext& context) {
    setObjectName(root.name);
    context.form = this;
    context.parent = client_;
    context.container = nullptr;
    context.scale = 1.0;
    ComponentReader reader(root, context);

    if (auto caption = reader.String("Caption"))
        setWindowTitle(*caption);
    const QString borderStyle = reader.Enum("BorderStyle", {"bsSingle", "bsDialog"}).value_or("bsSingle");
    const QStringList icons =
        reader.Set("BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})
            .value_or(QStringList{"biSystemMenu", "biMinimize", "biMaximize"});
    ApplyFrame(borderStyle, icons);
    borderStyle_ = borderStyle == "bsDialog" ? TBorderStyle::bsDialog : TBorderStyle::bsSingle;
    designLeft_ = reader.Int("Left").value_or(0);
    designTop_ = reader.Int("Top").value_or(0);
    // Left and Top are used unscaled. Position is only recorded below; nothing here centres the
    // window.
    move(designLeft_, designTop_);
    if (auto position = reader.Enum("Position", {"poDesigned", "poScreenCenter"}))
        position_ = *position == "poScreenCenter" ? TPosition::poScreenCenter : TPosition::poDesigned;
    if (auto ppi = reader.Int("PixelsPerInch"); ppi && *ppi != 96)
        reader.Fail("PixelsPerInch", kInvalidPropertyValue);
    reader.Bool("KeyPreview");  // accepted, not used
    reader.HelpContext(*this);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, reader.Color("Color").value_or(*ColorByName("clBtnFace")));
    palette.setColor(QPalette::WindowText, *ColorByName("clWindowText"));

    // The form font grows with the display's dpi; if its text height then differs
    // from the design height, the whole layout scales by measured / design.
    const int dpi = context.dpi > 0 ? context.dpi : ScreenDpi();
    // At 120 dpi the factor is 1.25, at 96 dpi it is 1.
    const double dpiFactor = dpi / 96.0;
    QColor fontColor;
    const LayoutFont wanted = reader.ReadFont("Font", &fontColor).value_or(LayoutFont{});
    if (fontColor.isValid())
        palette.setColor(QPalette::WindowText, fontColor);
    setPalette(palette);
    setFont(MakeFont(wanted, dpiFactor));
    const auto designHeight = reader.Int("TextHeight").value_or(16);
    // Checked before the division below, which needs a positive height.
    if (designHeight <= 0)
        reader.Fail("TextHeight", kInvalidPropertyValue);
    const double measured = TextHeight(wanted, dpiFactor);
    // With a design height of 16, a measured 20 gives a scale of 1.25, while 16.005 counts as
    // equal and gives exactly 1.
    scale_ = std::abs(measured - designHeight) < kSameHeight ? 1.0 : measured / designHeight;
    // Turning Scaled off stops the layout from scaling, but the form font set above keeps its
    // growth with the dpi.
    if (!reader.Bool("Scaled").value_or(true))
        scale_ = 1.0;
    // Has to precede the ScaledInt reads as well as the children.
    context.scale = scale_;

    const int clientWidth = reader.ScaledInt("ClientWidth").value_or(0);
    const int clientHeight = reader.ScaledInt("ClientHeight").value_or(0);
    if (clientWidth < 0 || clientHeight < 0)
        reader.Fail(clientWidth < 0 ? "ClientWidth" : "ClientHeight", kInvalidPropertyValue);
    client_->setFixedSize(clientWidth, clientHeight);

    for (const char* event : kFormEvents)
        if (Handler handler = reader.Event(event))
            events_.insert(event, handler);
    // Both names are only remembered here, as the components they refer to are not built yet.
    const auto menuName = reader.String("Menu");
    const auto activeName = reader.String("ActiveControl");
    reader.Finish();

    BuildLayoutChildren(root, registry, context);

    if (menuName) {
        auto* menu = findChild<TMainMenu*>(*menuName);
        if (!menu)
            reader.Fail("Menu", "Component " + *menuName + " not found");
        menuBar_ = menu;
        menu->setVisible(true);
        // The layout places the menu bar above the client area and adds its height to the
        // window's, so the client area keeps its full size.
        layout()->setMenuBar(menu);
    }
    if (activeName) {
        auto* control = client_->findChild<QWidget*>(*activeName);
        if (!control)
            reader.Fail("ActiveControl", "Component " + *activeName + " not found");
        activeControl_ = control;
        control->setFocus(Qt::OtherFocusReason);
    }
    // Settles the window's size now instead of at a later layout event, so it is already right
    // when this returns.
    layout()->activate();
}
