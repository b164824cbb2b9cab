#pragma once

#include <QLineEdit>

class ComponentRegistry;

// A single-line edit field with a border that scrolls its text sideways and
// sets no length limit of its own. Entered with the keyboard (Tab, Shift+Tab,
// arrow keys between controls, a mnemonic) it selects its whole text, so that
// typing replaces it; a click puts the caret at the click.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    // Where the character at `offset` of the shown text is drawn, in widget
    // coordinates (an empty width past the end).
    QRect CharacterRect(int offset) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// Adds the kind "TEdit" to the layout loader.
void RegisterTEdit(ComponentRegistry& registry);
