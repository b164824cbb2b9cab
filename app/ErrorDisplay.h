#pragma once

#include <string>

// Where the guard shows the message of an error that ended a handler. The
// application object is one, and puts itself in place while it lives.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    virtual void ShowException(const std::string& message) = 0;
};
