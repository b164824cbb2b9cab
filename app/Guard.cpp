#include "Guard.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "Application.h"
#include "Exception.h"

namespace {

// The default error display; it must not let anything escape either.
void Display(const std::string& message) noexcept {
    try {
        if (Application) {
            Application->ShowException(message);
            return;
        }
        std::fprintf(stderr, "%s.\n", message.c_str());
    } catch (...) {
        std::fputs("error display failed\n", stderr);
    }
}

}  // namespace

bool RunGuarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const Exception& e) {
        Display(e.Message());
    } catch (const std::bad_alloc&) {
        Display("Out of memory");
    } catch (const std::exception& e) {
        Display(e.what());
    } catch (...) {
        Display("Unknown error");
    }
    return false;
}
