#pragma once

#include <functional>

class ErrorDisplay;

// Runs one event handler under the guard: any exception that escapes it (the
// program's own Exception classes, any other C++ exception, std::bad_alloc)
// ends the handler and goes to the error display; nothing ever passes
// through Qt. Returns false when the handler ended with an error.
bool RunGuarded(const std::function<void()>& handler) noexcept;

// The display the guard reports to; with none, the message and a full stop
// go to stderr.
void SetErrorDisplay(ErrorDisplay* display) noexcept;
ErrorDisplay* CurrentErrorDisplay() noexcept;
