#include "TEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <algorithm>
#include <limits>
#include <memory>

#include "ComponentReader.h"
#include "ComponentRegistry.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("HelpContext", QVariant::fromValue<quint32>(0));
    // The default limit is 32767 characters; the field sets none of its own.
    setMaxLength(std::numeric_limits<int>::max());
}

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
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

void RegisterTEdit(ComponentRegistry& registry) {
    registry.Add("TEdit", [](ComponentReader& reader, BuildContext& context) -> QObject* {
        auto edit = std::make_unique<TEdit>(context.parent);
        edit->setObjectName(reader.Name());
        const int left = reader.ScaledInt("Left").value_or(0);
        const int top = reader.ScaledInt("Top").value_or(0);
        const int width = reader.ScaledInt("Width").value_or(121);
        const int height = reader.ScaledInt("Height").value_or(20);
        if (width < 0 || height < 0)
            reader.Fail(width < 0 ? "Width" : "Height", kInvalidPropertyValue);
        edit->setGeometry(left, top, width, height);
        if (auto text = reader.String("Text"))
            edit->setText(*text);
        if (auto font = reader.Font("Font"))
            edit->setFont(*font);
        reader.Bool("ParentFont");
        if (auto enabled = reader.Bool("Enabled"))
            edit->setEnabled(*enabled);
        if (auto tabOrder = reader.Int("TabOrder"))
            edit->setProperty("TabOrder", *tabOrder);
        if (auto tabStop = reader.Bool("TabStop"); tabStop && !*tabStop)
            edit->setFocusPolicy(Qt::ClickFocus);
        if (auto context = reader.Int("HelpContext")) {
            if (*context < 0)
                reader.Fail("HelpContext", kInvalidPropertyValue);
            edit->setProperty("HelpContext", QVariant::fromValue<quint32>(static_cast<quint32>(*context)));
        }
        reader.Finish();
        return edit.release();
    });
}
