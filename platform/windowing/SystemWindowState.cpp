/*
 * Reduces a report to one state by testing in order of precedence.
 */
#include "platform/windowing/SystemWindowState.h"

SystemShow Classify(const SystemWindowReport& report) {
    using WmState = SystemWindowReport::WmState;
    if (report.wmState == WmState::None || report.wmState == WmState::Withdrawn)
        return SystemShow::Withdrawn;
    // Must precede the Iconic test: a report both Iconic and shaded gives Shaded.
    if (report.shaded)
        return SystemShow::Shaded;
    if (report.wmState == WmState::Iconic)
        return SystemShow::Minimised;
    return SystemShow::Shown;
}
