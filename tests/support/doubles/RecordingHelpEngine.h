#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/IHelpEngine.h"

// Records every help request. For HELP_PARTIALKEY with a non-null address the
// keyword text is copied while the call is running, since the caller may free
// it afterwards.
class RecordingHelpEngine : public IHelpEngine {
public:
    struct Call {
        QWidget* window = nullptr;
        std::string fileName;
        std::uint16_t command = 0;
        std::uintptr_t data = 0;
        std::optional<std::string> keyword;  // HELP_PARTIALKEY with a non-null address only
    };

    bool WinHelp(QWidget* window, const char* fileName, std::uint16_t command, std::uintptr_t data) override;

    const std::vector<Call>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    // What the next requests return.
    void SetAccepts(bool accepts) { accepts_ = accepts; }

private:
    std::vector<Call> calls_;
    bool accepts_ = true;
};
