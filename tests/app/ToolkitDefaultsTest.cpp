/*
 * Checks what ApplyToolkitDefaults leaves in one environment variable that starts out unset, set,
 * or set but empty. A scope guard puts each starting state in place and restores the earlier one
 * afterwards.
 */
#include <gtest/gtest.h>
#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include "app/ToolkitDefaults.h"

namespace {

// Sets or clears one environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<QByteArray>& value)
        : name_(name), saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        Set(value);
    }
    ~EnvGuard() { Set(saved_); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    void Set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    // nullopt means the variable was unset, which is not the same as set but empty: restoring must
    // then unset it again.
    std::optional<QByteArray> saved_;
};

TEST(ToolkitDefaults, SharedMemoryImagesAreOffUnlessTheUserChose) {
    struct Case {
        const char* why;
        std::optional<QByteArray> before;
        QByteArray after;
    };
    const Case cases[] = {
        {"not set: the program turns them off", std::nullopt, "1"},
        {"the user wants them: left on", "0", "0"},
        {"set empty by the user: left as set", "", ""},
    };
    for (const Case& c : cases) {
        EnvGuard guard("QT_XCB_NO_MITSHM", c.before);
        ApplyToolkitDefaults();
        // qgetenv gives an empty array for an unset variable too, so only this check tells the ""
        // row from a variable that was removed.
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) << c.why;
        EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), c.after) << c.why;
    }
}

}  // namespace
