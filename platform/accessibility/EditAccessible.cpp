/*
 * Exposes a TEdit through one object that serves as widget, text and editable text interface.
 * Reading works on the displayed text, while insertions, deletions and replacements all pass
 * through Replace, which works on the stored text and leaves a read-only field alone. The name and
 * the label relation both come from LabelOf, which searches the field's window anew at each
 * request.
 */
#include "platform/accessibility/EditAccessible.h"

#include <algorithm>

#include "platform/components/TEdit.h"
#include "platform/components/TLabel.h"

EditAccessible::EditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

TEdit* EditAccessible::Edit() const {
    return static_cast<TEdit*>(widget());
}

// Searches the whole window, so label and field need not share a parent. If several labels point
// at the control, the first one found wins.
TLabel* EditAccessible::LabelOf(const QWidget* control) {
    // A form has a handful of labels; a reader asks once per name or relation.
    for (TLabel* label : control->window()->findChildren<TLabel*>()) {
        if (label->FocusControl() == control)
            return label;
    }
    return nullptr;
}

QString EditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Edit()->displayText();
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    const TLabel* label = LabelOf(widget());
    return label ? label->ShownText() : QString();
}

void EditAccessible::setText(QAccessible::Text t, const QString& text) {
    // Only the value of a writable field is set here; other kinds of text, and a read-only field,
    // are left to the base class.
    if (t != QAccessible::Value || Edit()->isReadOnly()) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    Edit()->setText(text);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> EditAccessible::relations(
    QAccessible::Relation match) const {
    auto found = QAccessibleWidget::relations(match);
    // The match argument is a set of flags, so the window is searched only when the caller's set
    // includes Label.
    if (!(match & QAccessible::Label))
        return found;
    TLabel* label = LabelOf(widget());
    if (!label)
        return found;
    if (QAccessibleInterface* labelling = QAccessible::queryAccessibleInterface(label))
        found.append({labelling, QAccessible::Label});
    return found;
}

void* EditAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The casts matter: each base interface sits at its own address inside the object, and the
    // caller turns the void pointer straight back into the interface type it asked for.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // The field has at most one selection, index 0. Any other index, or no selection, reads as the
    // empty range 0 to 0 set above.
    if (selectionIndex != 0 || !Edit()->hasSelectedText())
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
}

int EditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

void EditAccessible::addSelection(int startOffset, int endOffset) {
    // With room for one selection only, adding one replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    // The field takes a start and a length, not an end: offsets 2 and 5 select 3 characters.
    Edit()->setSelection(startOffset, endOffset - startOffset);
}

int EditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void EditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

QString EditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset)
        return {};
    // The end offset is exclusive: 1 to 3 of "abcd" gives "bc".
    return Edit()->displayText().mid(startOffset, endOffset - startOffset);
}

int EditAccessible::characterCount() const {
    return static_cast<int>(Edit()->displayText().size());
}

QRect EditAccessible::characterRect(int offset) const {
    const QRect local = Edit()->CharacterRect(offset);
    // The field's rectangle is relative to the widget, while accessibility clients work in screen
    // coordinates.
    return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Edit()->mapFromGlobal(point);
    // Without this check a point outside the field would still be passed on to be matched with a
    // cursor position; -1 says there is no character there.
    if (!Edit()->rect().contains(local))
        return -1;
    return Edit()->cursorPositionAt(local);
}

void EditAccessible::scrollToSubstring(int startIndex, int) {
    Edit()->setCursorPosition(startIndex);
}

// The offset just past the last character still counts as inside: with 5 characters, offset 5
// gives the run 0 to 5, while 6 or a negative offset gives -1 for both ends.
QString EditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run of plain text without attributes of its own.
    *startOffset = offset < 0 || offset > characterCount() ? -1 : 0;
    *endOffset = *startOffset < 0 ? -1 : characterCount();
    return {};
}

void EditAccessible::Replace(int startOffset, int endOffset, const QString& text) {
    if (Edit()->isReadOnly())
        return;
    const QString now = Edit()->text();
    // The start is clamped first because it is the lower bound for the end, and std::clamp needs
    // its bounds in order. In "abc", 5 to 9 becomes 3 to 3 and appends; 2 to 1 becomes 2 to 2 and
    // inserts without removing anything.
    startOffset = std::clamp(startOffset, 0, static_cast<int>(now.size()));
    endOffset = std::clamp(endOffset, startOffset, static_cast<int>(now.size()));
    Edit()->setText(QString(now).replace(startOffset, endOffset - startOffset, text));
}

void EditAccessible::deleteText(int startOffset, int endOffset) {
    Replace(startOffset, endOffset, {});
}

void EditAccessible::insertText(int offset, const QString& text) {
    // Equal offsets make an empty range, so nothing is removed.
    Replace(offset, offset, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Replace(startOffset, endOffset, text);
}
