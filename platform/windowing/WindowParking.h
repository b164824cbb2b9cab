#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/windowing/WindowState.h"

// How a parked window is shown again when the program is restored.
enum class ShowCommand { ShowNoActivate, ShowMinNoActivate, ShowMaximized };

// The windows hidden by minimising the program, each with the state it stood
// in, so that restoring brings back exactly those, each as it was.
class WindowParking {
public:
    struct Shown {
        int id = 0;
        TWindowState state = TWindowState::wsNormal;  // as it stands on screen now
    };

    // Parks the shown windows (front to back). Returns false, changing
    // nothing, when the program is parked already.
    bool Park(const std::vector<Shown>& frontToBack);
    bool IsParked() const { return parked_; }
    std::optional<TWindowState> ParkedState(int id) const;

    // The windows to show again, back to front so that the front one ends on
    // top, each with its show command; the parking is empty afterwards. Empty
    // when nothing is parked.
    std::vector<std::pair<int, ShowCommand>> Unpark();

    static ShowCommand CommandFor(TWindowState state);

private:
    bool parked_ = false;
    std::vector<Shown> windows_;
};
