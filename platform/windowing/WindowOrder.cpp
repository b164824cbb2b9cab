/*
 * Keeps window ids with the latest activated first, and separately picks a successor from a list
 * the caller supplies.
 */
#include "platform/windowing/WindowOrder.h"

#include <algorithm>

void WindowOrder::Activated(int id) {
    // Removing first keeps each id single: 1, 2, 3 becomes 3, 1, 2 when 3 is activated.
    Remove(id);
    ids_.insert(ids_.begin(), id);
}

void WindowOrder::Remove(int id) {
    ids_.erase(std::remove(ids_.begin(), ids_.end(), id), ids_.end());
}

std::optional<int> WindowOrder::ChooseNext(const std::vector<OrderedWindow>& frontToBack, int hiding) {
    std::optional<int> firstOnTop;
    for (const OrderedWindow& w : frontToBack) {
        if (w.id == hiding || w.applicationWindow || !w.visible || !w.enabled)
            continue;
        if (!w.alwaysOnTop)
            return w.id;
        // Only noted, as an ordinary window further back still wins.
        if (!firstOnTop)
            firstOnTop = w.id;
    }
    return firstOnTop;
}
