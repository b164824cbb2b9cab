/*
 * Turns each reported window state into an answer and keeps what Framed needs to know.
 */
#include "platform/components/FixedSizeStates.h"

FixedSizeStates::Answer FixedSizeStates::Reported(bool maximised, bool fullScreen, bool fixed) {
    const bool wasSized = sized_;
    sized_ = fixed && (maximised || fullScreen);
    holding_ = fixed && maximised;
    leaveAfterFrame_ = sized_ && !maximised;
    if (holding_)
        return Answer::AskFullScreen;
    // Going from maximised to full-screen gives Release too, as does leaving full-screen.
    return wasSized ? Answer::Release : Answer::None;
}

bool FixedSizeStates::Framed() const {
    return !holding_ && leaveAfterFrame_;
}
