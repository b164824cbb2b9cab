/*
 * Keeps one control id and picks the activation target: the remembered id first, then the active
 * control, each only if canFocus accepts it, otherwise nullptr.
 */
#include "platform/windowing/FocusMemory.h"

void FocusMemory::Remember(ControlId control, bool windowShown) {
    if (windowShown)
        remembered_ = control;
}

void FocusMemory::Forget(ControlId control) {
    if (remembered_ == control)
        remembered_ = nullptr;
}

FocusMemory::ControlId FocusMemory::OnActivate(ControlId activeControl, const CanFocus& canFocus) const {
    if (remembered_ && canFocus(remembered_))
        return remembered_;
    if (activeControl && canFocus(activeControl))
        return activeControl;
    return nullptr;
}
