#pragma once

#include <optional>
#include <vector>

// One of the program's top-level windows as the hide rule sees it.
struct OrderedWindow {
    int id = 0;
    bool visible = false;
    bool enabled = true;
    bool alwaysOnTop = false;
    bool applicationWindow = false;
};

// The program's own front-to-back order of its windows, kept from activation
// events, and the choice of the window to activate when one is hidden.
class WindowOrder {
public:
    // Moves the window to the front (adds it when new).
    void Activated(int id);
    void Remove(int id);
    const std::vector<int>& FrontToBack() const { return ids_; }

    // Among the windows front to back: skip the hidden one, the application
    // window and every hidden or disabled window; the first that is not
    // always-on-top wins, else the first that is; none when nothing is left.
    static std::optional<int> ChooseNext(const std::vector<OrderedWindow>& frontToBack, int hiding);

private:
    std::vector<int> ids_;
};
