/*
 * Holds the list of windows from Park until Unpark turns it into show commands; ParkedState can
 * look up a window's state in between.
 */
#include "platform/windowing/WindowParking.h"

bool WindowParking::Park(const std::vector<Shown>& frontToBack) {
    // A second call would otherwise overwrite the recorded states.
    if (parked_)
        return false;
    // Kept apart from the list, so parking with no windows still counts as parked.
    parked_ = true;
    windows_ = frontToBack;
    return true;
}

std::optional<TWindowState> WindowParking::ParkedState(int id) const {
    for (const Shown& w : windows_) {
        if (w.id == id)
            return w.state;
    }
    return std::nullopt;
}

std::vector<std::pair<int, ShowCommand>> WindowParking::Unpark() {
    std::vector<std::pair<int, ShowCommand>> result;
    if (!parked_)
        return result;
    // Reversed: windows parked as 1, 2, 3 come back as 3, 2, 1, which leaves 1 shown last.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        result.emplace_back(it->id, CommandFor(it->state));
    windows_.clear();
    parked_ = false;
    return result;
}

ShowCommand WindowParking::CommandFor(TWindowState state) {
    switch (state) {
        case TWindowState::wsMinimized:
            return ShowCommand::ShowMinNoActivate;
        case TWindowState::wsMaximized:
            return ShowCommand::ShowMaximized;
        case TWindowState::wsNormal:
            break;
    }
    return ShowCommand::ShowNoActivate;
}
