#pragma once

#include <QString>
#include <QWidget>

#include "platform/Errors.h"
#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"
#include "platform/layout/ReadError.h"

class CaptionBar;
class QMenuBar;

enum class TPosition { poDesigned, poScreenCenter };
enum class TBorderStyle { bsSingle, bsDialog };

// The top-level window a form is built on: window-level properties from the
// layout's root node, an optional menu bar, and a client area of fixed size
// that holds the controls. Window operations (show, close, hide, minimise)
// belong to the application layer's form class, which derives from this.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(QWidget* parent = nullptr);

    // Stage 2 of loading: applies the root node's properties (Caption,
    // BorderStyle bsSingle|bsDialog, BorderIcons [biSystemMenu, biMinimize,
    // biMaximize, biHelp], Left, Top, ClientWidth, ClientHeight, Position,
    // Color, Font, HelpContext, ActiveControl, Menu, TextHeight (the design
    // text height, 16 unless given), PixelsPerInch (96 only), Scaled,
    // KeyPreview), then builds the children onto the client area. Throws
    // EReadError. The scale in the context is computed here from the form font
    // (its text height at the display's dpi over the design height) before any
    // child is built; the form font itself grows with dpi / 96.
    void LoadFromLayout(const LayoutNode& root, const ComponentRegistry& registry, BuildContext& context);

    // Checked lookup of a control by name; a missing one or one of another
    // kind throws EReadError naming it, never returns null.
    template <class T>
    T& Component(const QString& name) const {
        auto* found = findChild<T*>(name);
        if (!found)
            FailReading(objectName(), name, "Component not found");
        return *found;
    }

    // The handler the root node binds to a form event (OnCreate, OnShow, OnHide,
    // OnClose, OnCloseQuery, OnActivate, OnDeactivate, OnDestroy, OnKeyDown,
    // OnKeyPress, OnKeyUp, OnResize, OnPaint), or an empty function.
    Handler EventHandler(const QString& event) const { return events_.value(event); }
    // The layout scale applied to this form: measured text height / design height.
    double LayoutScale() const { return scale_; }

    QWidget* ClientArea() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    quint32 HelpContext() const;
    TPosition Position() const { return position_; }
    // bsDialog: a dialog's frame, and a dialog to a screen reader.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetPosition(TPosition position) { position_ = position; }
    QWidget* ActiveControl() const { return activeControl_; }
    int DesignLeft() const { return designLeft_; }
    int DesignTop() const { return designTop_; }

private:
    void ApplyFrame(const QString& borderStyle, const QStringList& borderIcons);
    QHash<QString, Handler> events_;
    double scale_ = 1.0;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    // The program's own title bar, where the toolkit leaves it to the program.
    CaptionBar* caption_ = nullptr;
    QWidget* activeControl_ = nullptr;
    TPosition position_ = TPosition::poDesigned;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    int designLeft_ = 0;
    int designTop_ = 0;
};
