/*
 * Sets Qt's two program names through static setters, needing no application object.
 */
#include "app/ProgramIdentity.h"

#include <QGuiApplication>

void NameTheProgram() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramClass));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileId));
}
