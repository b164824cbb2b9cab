/*
 * Turns a help file's name into an absolute path. The two factories combine the executable's
 * folder, the installed data folder and XDG_DATA_DIRS into one list through FoldersFrom. Locate
 * walks that list in order, so a match in an earlier folder hides later ones.
 */
#include "platform/helpengine/HelpFileLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    // With /opt/w/bin this adds /opt/w/bin, then /opt/w/share/wekkary.
    if (!executableDir.isEmpty()) {
        folders << executableDir;
        // An installed tree moved elsewhere (cmake --install --prefix): bin/
        // and share/wekkary/ stay side by side.
        folders << QDir::cleanPath(executableDir + QStringLiteral("/../share/wekkary"));
    }
    if (!installDataDir.isEmpty() && !folders.contains(installDataDir))
        folders << installDataDir;
    QString xdg = QString::fromLocal8Bit(xdgDataDirs);
    if (xdg.isEmpty())
        xdg = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& entry : xdg.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isRelativePath(entry))
            continue;
        const QString folder = QDir::cleanPath(QDir(entry).filePath(QStringLiteral("wekkary")));
        // The default entry /usr/local/share gives /usr/local/share/wekkary, already listed when
        // it is the install folder too, so it is not added twice.
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString HelpFileLocator::Locate(const QString& name) const {
    if (name.isEmpty())
        return {};
    // A relative path here resolves against the current directory, not the search folders.
    if (name.contains(QLatin1Char('/'))) {
        QFileInfo given(name);
        return given.exists() ? given.absoluteFilePath() : QString();
    }
    for (const QString& folder : folders_) {
        QFileInfo candidate(QDir(folder), name);
        // A folder bearing the name is passed over and the search goes on.
        if (candidate.exists() && !candidate.isDir())
            return QDir::cleanPath(candidate.absoluteFilePath());
    }
    return {};
}
