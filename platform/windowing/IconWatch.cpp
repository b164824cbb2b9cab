/*
 * Steps through the phases of an icon window on each report, so that the same Shown report can
 * mean a request, a restore or nothing.
 */
#include "platform/windowing/IconWatch.h"

void IconWatch::Mapped() {
    phase_ = Phase::Mapping;
}

void IconWatch::Withdrawn() {
    phase_ = Phase::Withdrawn;
}

IconWatch::Action IconWatch::Observe(SystemShow now) {
    switch (phase_) {
        case Phase::Withdrawn:
            return Action::None;
        case Phase::Mapping:
        case Phase::AskedToIconify:
            if (now == SystemShow::Minimised) {
                phase_ = Phase::Iconic;
                return Action::None;
            }
            // After Mapped, two Shown reports give RequestIconify and then None; the phase change
            // is what prevents a second request.
            if (now == SystemShow::Shown && phase_ == Phase::Mapping) {
                phase_ = Phase::AskedToIconify;
                return Action::RequestIconify;
            }
            return Action::None;
        case Phase::Iconic:
            // The phase stays Iconic, so further Shown reports give Restore again until Mapped or
            // Withdrawn is called.
            return now == SystemShow::Shown ? Action::Restore : Action::None;
    }
    return Action::None;
}
