/*
 * Replays sequences of window manager reports into ActiveAtIconify and checks which window it says
 * was active when the main window was iconified. Each row feeds its reports in order, as
 * ActiveNamed or MainReported calls, and asks for the answer only after the last one. The order
 * within a row is what is tested, since the same reports in another order can name another window.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "platform/windowing/ActiveAtIconify.h"

namespace {

constexpr int kClock = 1;
constexpr int kAbout = 2;
constexpr int kDialog = 3;
// As the last window named before the iconify it gives no window to restore; named afterwards it
// changes nothing.
constexpr int kNone = 0;  // another program's window, or none

// One report of the window manager, in the order it made them.
struct Report {
    // Only an Active report uses id; the other two leave it 0 and it is not read.
    enum Kind { Active, MainIconic, MainNormal } kind;
    int id = 0;
};
Report Active(int id) {
    return {Report::Active, id};
}
const Report kIconic{Report::MainIconic};
const Report kNormal{Report::MainNormal};

TEST(ActiveAtIconifyTest, TheWindowNamedActiveBeforeTheIconifiedStateIsTheOneToRestore) {
    struct Row {
        const char* why;
        std::initializer_list<Report> reports;
        std::optional<int> expected;
    };
    const Row rows[] = {
        {"openbox: the clock window active, nothing handed on", {Active(kClock), kIconic}, kClock},
        {"mutter, KWin: the next window named after the report",
         {Active(kClock), kIconic, Active(kDialog)},
         kClock},
        {"xfwm4: the next window focused first but named after the report",
         {Active(kClock), kIconic, Active(kAbout)},
         kClock},
        {"the dialog activated just before the minimise",
         {Active(kClock), Active(kDialog), kIconic},
         kDialog},
        {"the About box activated just before, the dialog handed on after",
         {Active(kDialog), Active(kAbout), kIconic, Active(kDialog)},
         kAbout},
        {"another program was active", {Active(kClock), Active(kNone), kIconic}, std::nullopt},
        {"the icon window named active while minimised", {Active(kDialog), kIconic, Active(kNone)}, kDialog},
        {"shown again: the iconify is over", {Active(kDialog), kIconic, kNormal}, std::nullopt},
        {"a second iconify reads the window named since",
         {Active(kDialog), kIconic, kNormal, Active(kAbout), kIconic},
         kAbout},
        {"iconic reported twice keeps the first",
         {Active(kDialog), kIconic, Active(kAbout), kIconic},
         kDialog},
        {"no report of the active window", {kIconic}, std::nullopt},
        {"no report of the iconify", {Active(kDialog)}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new rule for each row, as it remembers earlier reports. For Active(kDialog), kIconic,
        // Active(kAbout), kIconic the answer stays kDialog, because the repeated iconic report is
        // no new iconify; with kNormal in between it would be kAbout.
        ActiveAtIconify rule;
        for (const Report& report : row.reports) {
            switch (report.kind) {
                case Report::Active:
                    rule.ActiveNamed(report.id);
                    break;
                case Report::MainIconic:
                    rule.MainReported(true);
                    break;
                case Report::MainNormal:
                    rule.MainReported(false);
                    break;
            }
        }
        EXPECT_EQ(rule.ActiveWhenIconified(), row.expected);
    }
}

}  // namespace
