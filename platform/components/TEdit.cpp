/*
 * Extends Qt's line edit with selection on keyboard entry and a separate route for large edits.
 * Keys, the middle button and the context menu each ask IsLarge first: small edits go to the
 * toolkit, large ones end in ReplaceSelection, which sets a whole new text. PasteFrom fetches the
 * clipboard text for that route. Read-only fields keep the toolkit's handling of keys and mouse.
 */
#include "platform/components/TEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <memory>

#include "platform/layout/ComponentReader.h"
#include "platform/layout/ComponentRegistry.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("HelpContext", QVariant::fromValue<quint32>(0));
    // The default limit is 32767 characters; the field sets none of its own.
    setMaxLength(std::numeric_limits<int>::max());
}

// Adds or subtracts the advance of the text between caret and offset. With the caret at 5, offset
// 2 lies left of it by the width of characters 2 to 4, and offset 7 right of it by that of 5 and
// 6. Offsets outside the text are clamped to its ends.
QRect TEdit::CharacterRect(int offset) const {
    // Measured from the caret, which is where the scrolled text is known to be.
    const QString shown = displayText();
    offset = std::clamp(offset, 0, static_cast<int>(shown.size()));
    const int caret = cursorPosition();
    const QFontMetrics metrics(font());
    const QRect caretRect = cursorRect();
    int x = caretRect.center().x();
    if (offset >= caret)
        x += metrics.horizontalAdvance(shown.mid(caret, offset - caret));
    else
        x -= metrics.horizontalAdvance(shown.mid(offset, caret - offset));
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.mid(offset, 1)) : 0;
    return QRect(x, caretRect.top(), width, caretRect.height());
}

void TEdit::focusInEvent(QFocusEvent* event) {
    // The base class goes first, so its own focus handling cannot undo the selection made below.
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

// The limit itself still counts as small: 4096 characters go to the toolkit, 4097 do not. Either
// side of the edit can make it large, so typing one letter over a huge selection counts too.
bool TEdit::IsLarge(const QString& inserted) const {
    return inserted.size() > LargeEdit || selectedText().size() > LargeEdit;
}

void TEdit::ReplaceSelection(const QString& text) {
    // Start and length are read before setText, which drops the selection and moves the caret.
    // Replacing "cd" in "abcdef" by "X" gives start 2, length 2, the text "abXef" and the caret at
    // 3.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype removed = selectedText().size();
    QString changed = this->text();
    changed.replace(start, removed, text);
    setText(changed);
    setCursorPosition(start + static_cast<int>(text.size()));
}

void TEdit::PasteFrom(bool selectionClipboard) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text(selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard);
    // An empty clipboard still removes a selection; only with nothing to insert and nothing to
    // remove is the text, and with it the undo history, left alone.
    if (text.isEmpty() && !hasSelectedText())
        return;
    ReplaceSelection(text);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Paste is tested first because its size depends on the clipboard as well; for the keys
    // further down only the selection counts.
    if (event->matches(QKeySequence::Paste)) {
        if (!IsLarge(QGuiApplication::clipboard()->text())) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        PasteFrom(false);
        event->accept();
        return;
    }
    if (!IsLarge({})) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A large selection, and a key that would remove it.
    if (event->matches(QKeySequence::Cut)) {
        // Copying must come first, as the next call removes the selection it reads.
        copy();
        ReplaceSelection({});
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        ReplaceSelection({});
    } else if (const QString typed = event->text();
               !typed.isEmpty() && typed.at(0).isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Reached only for printable text without Ctrl or Alt, so shortcuts and caret keys fall
        // through to the toolkit with the selection untouched.
        ReplaceSelection(typed);
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The toolkit keeps each release that is not a large middle-button paste inside the field,
    // including those on platforms without a selection clipboard.
    if (event->button() != Qt::MiddleButton || isReadOnly() || !clipboard->supportsSelection() ||
        !rect().contains(event->position().toPoint()) || !IsLarge(clipboard->text(QClipboard::Selection))) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // Without this ReplaceSelection would overwrite the old selection; now it inserts at the
    // clicked character.
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    PasteFrom(true);
    event->accept();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QPointer<QMenu> menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's own Paste, Cut and Delete (known by the toolkit's own words
    // for them, before the shortcut), made as a new text when large.
    for (QAction* action : menu->actions()) {
        const QString label = action->text().section(QLatin1Char('\t'), 0, 0);
        const bool pasting = label == QLineEdit::tr("&Paste");
        const bool cutting = label == QLineEdit::tr("Cu&t");
        if (!pasting && !cutting && label != QLineEdit::tr("Delete"))
            continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this, [this, pasting, cutting] {
            // Measured when the action is chosen, not when the menu opens, since the clipboard may
            // change in between.
            const bool large = IsLarge(pasting ? QGuiApplication::clipboard()->text() : QString());
            if (pasting) {
                large ? PasteFrom(false) : paste();
                return;
            }
            if (cutting && !large) {
                cut();
                return;
            }
            if (!large) {
                del();
                return;
            }
            if (cutting)
                copy();
            ReplaceSelection({});
        });
    }
    // popup returns at once, so the menu must outlive this function and deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void RegisterTEdit(ComponentRegistry& registry) {
    registry.Add("TEdit", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto edit = std::make_unique<TEdit>(context.parent);
        edit->setGeometry(reader.Bounds({121, 20}));
        if (auto text = reader.String("Text"))
            edit->setText(*text);
        if (auto font = reader.Font("Font"))
            edit->setFont(*font);
        reader.Bool("ParentFont");
        if (auto enabled = reader.Bool("Enabled"))
            edit->setEnabled(*enabled);
        if (auto tabOrder = reader.Int("TabOrder"))
            edit->setProperty("TabOrder", *tabOrder);
        // Skipped by Tab, but still entered by a click.
        if (auto tabStop = reader.Bool("TabStop"); tabStop && !*tabStop)
            edit->setFocusPolicy(Qt::ClickFocus);
        reader.HelpContext(*edit);
        return edit.release();
    });
}
