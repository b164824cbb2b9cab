/*
 * Turns whatever a handler throws into one message for the installed display, or for stderr when
 * there is none. The display is held as a plain pointer, not owned, and is looked up afresh at
 * each error.
 */
#include "app/Guard.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "app/ErrorDisplay.h"
#include "core/base/Exception.h"

namespace {

ErrorDisplay* installedDisplay = nullptr;

// Shows the message; it must not let anything escape either.
void Display(const std::string& message) noexcept {
    try {
        if (installedDisplay) {
            installedDisplay->ShowException(message);
            return;
        }
        std::fprintf(stderr, "%s.\n", message.c_str());
    } catch (...) {
        // An exception leaving this noexcept function would end the program through
        // std::terminate.
        std::fputs("error display failed\n", stderr);
    }
}

}  // namespace

void SetErrorDisplay(ErrorDisplay* display) noexcept {
    installedDisplay = display;
}

ErrorDisplay* CurrentErrorDisplay() noexcept {
    return installedDisplay;
}

bool RunGuarded(const std::function<void()>& handler) noexcept {
    try {
        // An empty handler throws std::bad_function_call here and is reported like any other
        // error.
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
