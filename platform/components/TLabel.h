#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

class ComponentRegistry;

enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

// A line of text drawn by the program itself: "&" is not drawn and underlines
// the character after it, "&&" draws one "&" (when ShowAccelChar is on). With
// AutoSize the label takes the size of its text and keeps its left and top; an
// empty text or a lone "&" is measured as one blank. Opaque unless Transparent.
// Setting the text it already holds changes and repaints nothing; a new text
// on one line in the same place repaints only from the first character that
// differs to the end (a clock's last digits), which looks the same as a whole
// repaint. A label may
// name a focus control (the field it stands for): to a screen reader it is that
// control's label. A change of the shown text is told to the accessibility
// layer, and only while a reader is active.
class TLabel : public QWidget {
    Q_OBJECT
public:
    // Sized to its text from the start unless autoSize is false (a layout sets
    // the bounds first and the AutoSize property last).
    explicit TLabel(QWidget* parent = nullptr, bool autoSize = true);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetLabelFont(const QFont& font);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);
    void SetTransparent(bool transparent);
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control) { focusControl_ = control; }
    // The text as shown, without the mnemonic marks.
    QString ShownText() const { return Drawn(caption_, showAccelChar_).text; }

    // The text as drawn, and the positions in it of the underlined characters.
    struct DrawnText {
        QString text;
        QVector<int> underlined;
    };
    static DrawnText Drawn(const QString& caption, bool showAccelChar);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AdjustBounds();
    void RepaintChangedText(const DrawnText& before, int leftBefore, const QSize& sizeBefore);
    // The width of the drawn text on one line, measured once per text and font.
    int DrawnWidth() const;
    // Where that line starts, from the alignment.
    int TextLeft() const;
    // The shown text while a screen reader is active, else nothing.
    std::optional<QString> ShownTextForReader() const;
    void TellShownTextChanged(const std::optional<QString>& before);

    QString caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    bool transparent_ = false;
    QPointer<QWidget> focusControl_;
    mutable std::optional<int> drawnWidth_;
};

// Adds the kind "TLabel" to the layout loader. "FocusControl" names a control
// of the same form, looked up once every component of the layout exists.
void RegisterTLabel(ComponentRegistry& registry);
