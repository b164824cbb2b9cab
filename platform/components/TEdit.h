#pragma once

#include <QLineEdit>

class ComponentRegistry;

// A single-line edit field with a border that scrolls its text sideways and
// sets no length limit of its own. Entered with the keyboard (Tab, Shift+Tab,
// arrow keys between controls, a mnemonic) it selects its whole text, so that
// typing replaces it; a click puts the caret at the click.
//
// Qt's undo history keeps one record (about 20 bytes) per character inserted
// or removed, and does not give its memory back while the field lives: a
// million characters pasted and cleared held about 37 MB. So an edit of more
// than LargeEdit characters at once (a paste by keys, the context menu or
// the middle button; removing or typing over a selection) is made as a new
// text instead: the field keeps every character, and its undo history starts
// afresh. Smaller edits keep the toolkit's undo.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr qsizetype LargeEdit = 4096;

    explicit TEdit(QWidget* parent = nullptr);

    // Where the character at `offset` of the shown text is drawn, in widget
    // coordinates (an empty width past the end).
    QRect CharacterRect(int offset) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsLarge(const QString& inserted) const;
    // Replaces the selection (or inserts at the caret) with `text`, the caret
    // after it, as one new text without undo records.
    void ReplaceSelection(const QString& text);
    void PasteFrom(bool selectionClipboard);
};

// Adds the kind "TEdit" to the layout loader.
void RegisterTEdit(ComponentRegistry& registry);
