#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// What the toolkit is given when it starts, made before the QApplication and
// kept alive as long as it:
// - a command line of the program's name alone, so that none of the toolkit's
//   own options (-title, -geometry, -reverse, -style, -platform ...) acts;
//   the environment (DISPLAY, QT_QPA_PLATFORM, the font dpi) still does;
// - where no session bus is named, an address that names none, so that
//   libdbus does not launch one (dbus-launch, files under HOME);
// - while the QApplication is made without XDG_RUNTIME_DIR, a temporary
//   folder in which no folder can be made, so that the toolkit's look for a
//   sandbox marker in the runtime folder creates no $TMPDIR/runtime-<user>.
class ToolkitStart {
public:
    explicit ToolkitStart(const char* programName);
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    int& Argc() { return argc_; }
    char** Argv() { return argv_; }

    // Called once the QApplication exists: puts back what was changed for its
    // start only.
    void Started();

private:
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    bool started_ = false;
    bool runtimeDirMissing_ = false;
    std::optional<QByteArray> savedTmpDir_;
};
