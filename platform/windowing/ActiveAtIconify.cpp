/*
 * Records the active window only on the change to iconic, so repeated iconic reports and later
 * activations leave it alone.
 */
#include "platform/windowing/ActiveAtIconify.h"

void ActiveAtIconify::ActiveNamed(int id) {
    active_ = id;
}

void ActiveAtIconify::MainReported(bool iconic) {
    if (iconic && !iconic_)
        activeAtIconify_ = active_;
    iconic_ = iconic;
}

std::optional<int> ActiveAtIconify::ActiveWhenIconified() const {
    if (!iconic_ || activeAtIconify_ == 0)
        return std::nullopt;
    return activeAtIconify_;
}
