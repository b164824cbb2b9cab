#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Finds a help file. A name with a directory part is taken as it is; a bare
// name is looked for in each folder in turn (by default: next to the
// executable, then ../share/wekkary from there, then the installed data
// folder, then each XDG_DATA_DIRS folder with "wekkary" appended). The name is
// matched exactly, case included, and only by a file that can be read.
class HelpFileLocator {
public:
    explicit HelpFileLocator(QStringList folders) : folders_(std::move(folders)) {}

    // The default search folders of this process. Needs the application object
    // (for the executable's folder).
    static HelpFileLocator ForThisProgram();
    // The same for the program whose executable is in executableDir (the
    // help viewer's, which is installed in another folder).
    static HelpFileLocator ForProgramIn(const QString& executableDir);

    // The search order built from its parts; xdgDataDirs is the variable's raw
    // value (empty: the XDG default "/usr/local/share:/usr/share"). Relative
    // entries are ignored, as the XDG rules say; a folder is listed once.
    static QStringList FoldersFrom(const QString& executableDir, const QString& installDataDir,
                                   const QByteArray& xdgDataDirs);

    // The absolute path of the first match, or an empty text when none exists.
    QString Locate(const QString& name) const;

private:
    QStringList folders_;
};
