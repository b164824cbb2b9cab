#pragma once

#include <string>

#include "core/base/Exception.h"

// Raised while a layout loads: "Error reading <component>.<property>: <message>".
class EReadError : public Exception {
public:
    [[gnu::noinline]] explicit EReadError(std::string message)
        : Exception(std::move(message), __builtin_return_address(0)) {}
    EReadError(std::string message, const void* address) : Exception(std::move(message), address) {}
    const char* ClassName() const override { return "EReadError"; }
};

// The system refused a resource, e.g. a timer.
class EOutOfResources : public Exception {
public:
    [[gnu::noinline]] explicit EOutOfResources(std::string message)
        : Exception(std::move(message), __builtin_return_address(0)) {}
    const char* ClassName() const override { return "EOutOfResources"; }
};
