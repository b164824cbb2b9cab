#pragma once

#include <QAccessibleWidget>

class TLabel;

// A label reads as a label named by its shown text (no mnemonic marks), and
// is the label of its focus control.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel* label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;

private:
    TLabel* Label() const;
};
