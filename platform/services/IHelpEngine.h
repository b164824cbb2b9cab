#pragma once

#include <cstdint>

class QWidget;

constexpr std::uint16_t HELP_CONTEXT = 1;
constexpr std::uint16_t HELP_QUIT = 2;
constexpr std::uint16_t HELP_CONTENTS = 3;
constexpr std::uint16_t HELP_PARTIALKEY = 0x0105;

// The help engine. fileName is a zero-terminated text without a directory;
// data is the command's 32-bit value (for HELP_PARTIALKEY, the address of a
// zero-terminated keyword). Returns true when the request was accepted.
class IHelpEngine {
public:
    virtual ~IHelpEngine() = default;
    virtual bool WinHelp(QWidget* window, const char* fileName, std::uint16_t command,
                         std::uintptr_t data) = 0;
};
