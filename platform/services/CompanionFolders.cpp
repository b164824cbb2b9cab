/*
 * Builds the ordered list of folders to search and finds a companion file in it through FirstFile,
 * converting names to the file system's byte encoding and back.
 */
#include "platform/services/CompanionFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/services/DataFolders.h"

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
    // cleanPath resolves ".." in the text alone: "/opt/x/bin" with "../lib/wekkary" gives
    // "/opt/x/lib/wekkary", whether or not that folder exists.
    const QString installed = QDir::cleanPath(QDir(executableDir).filePath(installedRelativeDir));
    // Compared as text, so a folder equal to executableDir is not searched twice.
    if (!folders.contains(installed))
        folders << installed;
    return folders;
}

QString CompanionFolders::Find(const QStringList& folders, const QString& name) {
    std::vector<std::string> paths;
    for (const QString& folder : folders) paths.push_back(QFile::encodeName(folder).toStdString());
    return QFile::decodeName(FirstFile(paths, {QFile::encodeName(name).toStdString()}).c_str());
}
