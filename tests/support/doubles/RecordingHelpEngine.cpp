/*
 * Stores each request, with a null file name as an empty string since std::string cannot be built
 * from null, then gives the answer last set.
 */
#include "tests/support/doubles/RecordingHelpEngine.h"

bool RecordingHelpEngine::WinHelp(QWidget* window, const char* fileName, std::uint16_t command,
                                  std::uintptr_t data) {
    Call call;
    call.window = window;
    call.fileName = fileName ? fileName : "";
    call.command = command;
    call.data = data;
    if (command == HELP_PARTIALKEY && data != 0)
        call.keyword = std::string(reinterpret_cast<const char*>(data));
    calls_.push_back(std::move(call));
    return accepts_;
}
