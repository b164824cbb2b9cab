#include "app/ToolkitStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QString>

namespace {

char DefaultName[] = "wekkary";

// A folder under which mkdir fails at once (ENOTDIR) and writes nothing.
constexpr const char* NoFolders = "/dev/null";

// The session bus libdbus finds by itself without an address: a socket of
// this user at $XDG_RUNTIME_DIR/bus.
bool UserBusExists() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat info {};
    if (stat((runtime + "/bus").constData(), &info) != 0)
        return false;
    return S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

QtMessageHandler PreviousHandler = nullptr;

// The toolkit's complaints about the runtime folder while it starts without
// one are expected; everything else passes.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

}  // namespace

ToolkitStart::ToolkitStart(const char* programName) {
    argv_[0] = (programName && *programName) ? const_cast<char*>(programName) : DefaultName;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !UserBusExists())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    runtimeDirMissing_ = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
    if (!runtimeDirMissing_)
        return;
    if (qEnvironmentVariableIsSet("TMPDIR"))
        savedTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", NoFolders);
    PreviousHandler = qInstallMessageHandler(QuietAboutRuntimeFolder);
}

ToolkitStart::~ToolkitStart() {
    Started();
}

void ToolkitStart::Started() {
    if (started_ || !runtimeDirMissing_) {
        started_ = true;
        return;
    }
    started_ = true;
    if (savedTmpDir_)
        qputenv("TMPDIR", *savedTmpDir_);
    else
        qunsetenv("TMPDIR");
    qInstallMessageHandler(PreviousHandler);
}
