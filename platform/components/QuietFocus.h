#pragma once

class QWidget;

// Takes the keyboard focus from the widget without telling a screen reader
// that it gained the focus. Qt 6.4's QWidget::clearFocus() reports the widget
// that loses the focus as the newly focused object, so a reader announces it
// although nothing has the keyboard any more.
void ClearFocusQuietly(QWidget& widget);
