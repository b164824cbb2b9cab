/*
 * Keeps the latest activation with the window order before it, and returns that order when the
 * window at its front is iconified soon afterwards.
 */
#include "platform/windowing/ActivationHandOver.h"

void ActivationHandOver::Activated(int id, const WindowOrder& before, long long nowMs) {
    last_ = Last{id, before, nowMs};
}

std::optional<WindowOrder> ActivationHandOver::OrderBeforeHandOver(int iconified, long long nowMs) const {
    if (!last_ || last_->id == iconified)
        return std::nullopt;
    // A time earlier than the activation never matches; exactly kHandOverMs later still does.
    if (nowMs - last_->ms > kHandOverMs || nowMs < last_->ms)
        return std::nullopt;
    const auto& front = last_->before.FrontToBack();
    if (front.empty() || front.front() != iconified)
        return std::nullopt;
    return last_->before;
}
