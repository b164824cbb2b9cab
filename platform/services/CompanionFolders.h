#pragma once

#include <QString>
#include <QStringList>

// Where the program's companion files (the help engine, the sound player) are
// looked for: the executable's own folder (the build tree), then the installed
// companion folder found relative to it, so that an installation moved to
// another prefix still finds them.
class CompanionFolders {
public:
    // From the running executable's folder. Needs the application object.
    static QStringList Default();
    // `executableDir`, then `installedRelativeDir` (e.g.
    // ../lib/x86_64-linux-gnu/wekkary) resolved from it. Nothing without an
    // executable folder.
    static QStringList From(const QString& executableDir, const QString& installedRelativeDir);
    // The first folder's readable file called name, empty when none has it.
    static QString Find(const QStringList& folders, const QString& name);
};
