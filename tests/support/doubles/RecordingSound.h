#pragma once

#include <vector>

#include "platform/services/ISound.h"

// Records the level of every alert sound request, in order.
class RecordingSound : public ISound {
public:
    void MessageBeep(unsigned level) override;

    const std::vector<unsigned>& Levels() const { return levels_; }
    void Clear() { levels_.clear(); }

private:
    std::vector<unsigned> levels_;
};
