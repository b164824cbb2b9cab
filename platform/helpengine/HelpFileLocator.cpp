/*
 * Builds an ordered list of folders without duplicates and looks a bare help file name up in it.
 * The two factories feed FoldersFrom with the executable's folder, the built-in data folder and
 * XDG_DATA_DIRS; Locate then walks the stored list.
 */
#include "platform/helpengine/HelpFileLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/services/DataFolders.h"

#ifndef WEKKARY_HELP_INSTALL_DIR
#define WEKKARY_HELP_INSTALL_DIR "/usr/local/share/wekkary"
#endif

HelpFileLocator HelpFileLocator::ForThisProgram() {
    return ForProgramIn(QCoreApplication::applicationDirPath());
}

HelpFileLocator HelpFileLocator::ForProgramIn(const QString& executableDir) {
    return HelpFileLocator(
        FoldersFrom(executableDir, QStringLiteral(WEKKARY_HELP_INSTALL_DIR), qgetenv("XDG_DATA_DIRS")));
}

QStringList HelpFileLocator::FoldersFrom(const QString& executableDir, const QString& installDataDir,
                                         const QByteArray& xdgDataDirs) {
    QStringList folders;
    if (!executableDir.isEmpty()) {
        folders << executableDir;
        // An installed tree moved elsewhere (cmake --install --prefix): bin/
        // and share/wekkary/ stay side by side.
        folders << QDir::cleanPath(executableDir + QStringLiteral("/../share/wekkary"));
    }
    // With /usr/local/bin, /usr/local/share/wekkary and "/usr/local/share:/usr/share", the second
    // folder is already listed from the executable's side, so the result is /usr/local/bin,
    // /usr/local/share/wekkary, /usr/share/wekkary.
    if (!installDataDir.isEmpty() && !folders.contains(installDataDir))
        folders << installDataDir;
    for (const std::string& entry : XdgDataFolders(xdgDataDirs.toStdString())) {
        const QString folder = QDir::cleanPath(QFile::decodeName(entry.c_str()) + QStringLiteral("/wekkary"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString HelpFileLocator::Locate(const QString& name) const {
    if (name.isEmpty())
        return {};
    // A relative path such as "docs/a" is resolved against the current directory; the folder list
    // is not consulted.
    if (name.contains(QLatin1Char('/'))) {
        QFileInfo given(name);
        return given.exists() ? given.absoluteFilePath() : QString();
    }
    std::vector<std::string> folders;
    // Names cross to FirstFile as bytes in the file system's encoding and are decoded again below.
    for (const QString& folder : folders_) folders.push_back(QFile::encodeName(folder).toStdString());
    const std::string found = FirstFile(folders, {QFile::encodeName(name).toStdString()});
    if (found.empty())
        return {};
    return QDir::cleanPath(QFileInfo(QFile::decodeName(found.c_str())).absoluteFilePath());
}
