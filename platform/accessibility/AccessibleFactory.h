#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Tells Qt's accessibility layer what the program's own components are: the
// label, the buttons, the edit field, the form windows, and the bevel, panel
// and image. Qt asks once per object, and only while a reader is active.
// Installing twice is harmless.
void InstallAccessibleFactory();

// The interface for `object`, asked under the class name `key` (each class of
// its chain in turn, most derived first); null for classes that are not ours.
QAccessibleInterface* MakeAccessibleInterface(const QString& key, QObject* object);
