/*
 * Checks which platforms ChooseDisplay accepts and what it reports when no display can be reached.
 * Each case runs in an environment of its own, put back when the guard object goes out of scope. A
 * made-up plugin folder stands in for an installed Wayland plugin, so the outcome of those cases
 * does not hang on what the machine has.
 */
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the variables the display choice reads (a missing one unset) and puts
// them back afterwards.
class DisplayEnvironment {
public:
    // Only the variables in Names are looked up, so an entry for any other is ignored without a
    // word. A variable a new row needs must be added there, or it is neither set nor put back.
    explicit DisplayEnvironment(const std::map<std::string, std::string>& variables) {
        for (const char* name : Names) {
            // The value is copied into a string because the pointer from getenv may not outlive
            // the unsetenv below. A variable that was set but empty is saved too, and so comes
            // back empty, not unset.
            if (const char* old = std::getenv(name))
                saved_[name] = old;
            unsetenv(name);
            if (auto it = variables.find(name); it != variables.end())
                setenv(name, it->second.c_str(), 1);
        }
    }
    ~DisplayEnvironment() {
        for (const char* name : Names) {
            unsetenv(name);
            if (auto it = saved_.find(name); it != saved_.end())
                setenv(name, it->second.c_str(), 1);
        }
    }
    // A copy would put the old values back a second time, perhaps over those of a later guard.
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

    static std::string Get(const char* name) {
        const char* value = std::getenv(name);
        // The marker lets a test tell a missing variable from an empty one.
        return value ? value : "<unset>";
    }

private:
    static constexpr const char* Names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                            "XDG_RUNTIME_DIR", "QT_PLUGIN_PATH"};
    std::map<std::string, std::string> saved_;
};

// A plug-in folder holding a file named as Qt's Wayland platform plugin.
class FakeWaylandPlugin {
public:
    FakeWaylandPlugin() {
        QDir(dir_.path()).mkpath("platforms");
        QFile file(dir_.filePath("platforms/libqwayland-generic.so"));
        // Opening for writing creates the file, which stays empty: it is there to be found, not
        // loaded.
        ok_ = file.open(QIODevice::WriteOnly);
    }
    bool Ok() const { return ok_ && dir_.isValid(); }
    std::string Path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

TEST(DisplayCheck, ChoiceWithoutAReachableDisplay) {
    FakeWaylandPlugin plugin;
    ASSERT_TRUE(plugin.Ok());
    QTemporaryDir runtime;
    // Asked with every variable in Names unset, so that a QT_PLUGIN_PATH of the caller's does not
    // count. The guard ends with the lambda, before the rows are run.
    const bool realPlugin = [] {
        DisplayEnvironment none({});
        return WaylandPluginInstalled();
    }();
    struct Row {
        std::string why;
        std::map<std::string, std::string> variables;
        std::string problemPart;  // empty: no problem
        std::string platformAfter;
    };
    // This folder exists but is empty, so no Wayland socket can be found in it.
    const std::string runtimeDir = runtime.path().toStdString();
    std::vector<Row> rows = {
        {"a platform without a display server is obeyed",
         {{"QT_QPA_PLATFORM", "offscreen"}},
         "",
         "offscreen"},
        {"nothing at all", {}, "DISPLAY is not set", "<unset>"},
        {"xcb named without a display",
         {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}},
         "DISPLAY is not set",
         "xcb"},
        {"an X display nobody serves",
         {{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", "w"}},
         "cannot open the display :987",
         "<unset>"},
        {"a list is tried in order: the first that can run",
         {{"QT_QPA_PLATFORM", "xcb;offscreen"}},
         "",
         "xcb;offscreen"},
        {"a list none of which can run reports the first",
         {{"QT_QPA_PLATFORM", "xcb;;xcb"}, {"DISPLAY", ":987"}},
         "cannot open the display :987",
         "xcb;;xcb"},
        {"only Wayland, the plugin there, nobody serving the socket",
         {{"WAYLAND_DISPLAY", "nobody"}, {"XDG_RUNTIME_DIR", runtimeDir}, {"QT_PLUGIN_PATH", plugin.Path()}},
         "cannot open the Wayland display nobody",
         "<unset>"},
    };
    // These rows expect the plugin to be missing and would fail on a machine that has it, so they
    // are added only where the check above found none.
    if (!realPlugin) {
        rows.push_back({"only Wayland, no plugin",
                        {{"WAYLAND_DISPLAY", "w"}},
                        "Qt's Wayland plugin is not installed (install the qt6-wayland package, or start the "
                        "program with an X display)",
                        "<unset>"});
        rows.push_back({"wayland named, no plugin",
                        {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}},
                        "QT_QPA_PLATFORM names Wayland but Qt's Wayland plugin is not installed",
                        "wayland"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Made anew for each row, so nothing one row sets reaches the next. It must stand before
        // ChooseDisplay, which reads these variables.
        DisplayEnvironment environment(row.variables);
        const DisplayChoice choice = ChooseDisplay();
        if (row.problemPart.empty())
            EXPECT_EQ(choice.problem, "");
        else
            EXPECT_NE(choice.problem.find(row.problemPart), std::string::npos) << choice.problem;
        // The program prints the problem as one line and adds the line end itself.
        EXPECT_EQ(choice.problem.find('\n'), std::string::npos);
        EXPECT_EQ(choice.notice, "");
        // Read while the row's environment still stands. It shows that the choice left the
        // variable as the row set it, even a list such as "xcb;offscreen".
        EXPECT_EQ(DisplayEnvironment::Get("QT_QPA_PLATFORM"), row.platformAfter);
    }
}

TEST(DisplayCheck, PluginFoundInEachFolderOfThePluginPath) {
    FakeWaylandPlugin plugin;
    ASSERT_TRUE(plugin.Ok());
    QTemporaryDir empty;
    // The folder without the plugin comes first, so the path yields the plugin only when the
    // search goes on to its second entry.
    DisplayEnvironment environment({{"QT_PLUGIN_PATH", empty.path().toStdString() + ":" + plugin.Path()}});
    EXPECT_TRUE(WaylandPluginInstalled());
}

}  // namespace
