/*
 * Builds an ordered list of folders from the executable's directory and returns the first regular
 * file of a given name found there, so list order is search priority.
 */
#include "platform/services/CompanionFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef WEKKARY_COMPANION_RELATIVE_DIR
#define WEKKARY_COMPANION_RELATIVE_DIR "../lib/wekkary"
#endif

QStringList CompanionFolders::Default() {
    return From(QCoreApplication::applicationDirPath(), QStringLiteral(WEKKARY_COMPANION_RELATIVE_DIR));
}

QStringList CompanionFolders::From(const QString& executableDir, const QString& installedRelativeDir) {
    if (executableDir.isEmpty())
        return {};
    QStringList folders{executableDir};
    // cleanPath folds the "..": /opt/app/bin with ../lib/wekkary gives /opt/app/lib/wekkary. A
    // relative folder of "." gives /opt/app/bin again, which the check below drops.
    const QString installed = QDir::cleanPath(QDir(executableDir).filePath(installedRelativeDir));
    if (!folders.contains(installed))
        folders << installed;
    return folders;
}

QString CompanionFolders::Find(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders) {
        QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}
