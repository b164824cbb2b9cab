#pragma once

#include <string>
#include <utility>

// The program's one base error class: a message and the code address where the
// error was raised. Every error class of the program derives from it. It is
// never thrown through Qt: the handler guard catches it first.
class Exception {
public:
    // Out of line so that the return address is the raise site in the caller.
    [[gnu::noinline]] explicit Exception(std::string message)
        : message_(std::move(message)), address_(__builtin_return_address(0)) {}
    [[gnu::noinline]] Exception(std::string message, const void* address)
        : message_(std::move(message)), address_(address) {}
    virtual ~Exception() = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const std::string& Message() const { return message_; }
    const void* Address() const { return address_; }
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string message_;
    const void* address_;
};
