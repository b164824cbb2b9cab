#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Exception;
class IMessageBox;

// The fatal start-up error: a system-modal "Application Error" box, then the
// program ends with exit code 1.

// "Exception <class> in\nmodule <module> at <XXXX:XXXX>.\n<message><.>\n"; the
// class name is cut to 31 characters, the full stop is added when the message
// is non-empty and does not end with one.
std::string FatalErrorText(std::string_view className, std::string_view moduleName, std::uintptr_t offset,
                           std::string_view message);

// The offset of a code address within the module that holds it (the
// executable for the program's own code); 0 when unknown.
std::uintptr_t OffsetInModule(const void* address);

// The executable's file name without its directory.
std::string ExecutableFileName();

// Shows the box for an error and returns the exit code, 1.
int ShowFatalError(IMessageBox& box, const Exception& error);
int ShowFatalError(IMessageBox& box, std::string_view className, std::string_view message,
                   const void* address);
