/*
 * Maps a Qt class name to the object that describes a component to a screen reader: special
 * interfaces for labels, buttons, edits and forms, a plain QAccessibleWidget with a fixed role for
 * frames and images. Once registered, the mapping is called by Qt, which works up an object's
 * class chain until a name yields an interface.
 */
#include "platform/accessibility/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/accessibility/ButtonAccessible.h"
#include "platform/accessibility/EditAccessible.h"
#include "platform/accessibility/FormAccessible.h"
#include "platform/accessibility/LabelAccessible.h"
#include "platform/components/FormWindow.h"
#include "platform/components/TBevel.h"
#include "platform/components/TButton.h"
#include "platform/components/TEdit.h"
#include "platform/components/TImage.h"
#include "platform/components/TLabel.h"
#include "platform/components/TPanel.h"

void InstallAccessibleFactory() {
    QAccessible::installFactory(&MakeAccessibleInterface);
}

QAccessibleInterface* MakeAccessibleInterface(const QString& key, QObject* object) {
    // The casts here are unchecked. They hold because key names the class of object or one of its
    // bases, and a direct caller must keep to that.
    if (key == QLatin1String("TLabel"))
        return new LabelAccessible(static_cast<TLabel*>(object));
    // TBitBtn derives from TButton and is asked as "TButton" next.
    if (key == QLatin1String("TButton"))
        return new ButtonAccessible(static_cast<TButton*>(object));
    if (key == QLatin1String("TEdit"))
        return new EditAccessible(static_cast<TEdit*>(object));
    if (key == QLatin1String("FormWindow"))
        return new FormAccessible(static_cast<FormWindow*>(object));
    // Drawn frames that only group what lies on them: nothing to read.
    if (key == QLatin1String("TBevel") || key == QLatin1String("TPanel"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    // Named by its form (the widget's accessible name).
    if (key == QLatin1String("TImage"))
        return new QAccessibleWidget(static_cast<TImage*>(object), QAccessible::Graphic);
    // Null lets Qt ask its other factories under this name and then go on to the base class.
    return nullptr;
}
