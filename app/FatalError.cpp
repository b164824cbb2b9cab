/*
 * Composes the text of the fatal start-up error and shows it in a box. The overload for an
 * Exception unpacks it for the general one, which adds the executable's name and the offset of the
 * failing address. A lookup that fails gives 0 or an empty name, so the box is still shown.
 */
#include "app/FatalError.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QString>
#include <cstdio>

#include "core/TimeText.h"
#include "core/base/Exception.h"
#include "platform/services/IMessageBox.h"

namespace {

constexpr std::size_t MaxClassNameBytes = 31;

// An offset as four hex digits, a colon and four more (its low 32 bits).
std::string SegmentedAddress(std::uintptr_t offset) {
    // An offset of 0x12345678 gives 1234:5678, nine characters and a terminating zero.
    char text[16];
    const auto low32 = static_cast<std::uint32_t>(offset);
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(low32 >> 16),
                  static_cast<unsigned>(low32 & 0xFFFFu));
    return text;
}

}  // namespace

std::string FatalErrorText(std::string_view className, std::string_view moduleName, std::uintptr_t offset,
                           std::string_view message) {
    const std::string_view text = CutText(message);
    // Decided on the cut text, so a message that loses its own full stop to the cut gets one
    // again.
    const bool addStop = !text.empty() && text.back() != '.';
    std::string result = "Exception ";
    result += CutText(className, MaxClassNameBytes);
    result += " in\nmodule ";
    result += moduleName;
    result += " at ";
    result += SegmentedAddress(offset);
    result += ".\n";
    result += text;
    if (addStop)
        result += '.';
    result += '\n';
    return result;
}

std::uintptr_t OffsetInModule(const void* address) {
    if (!address)
        return 0;
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fbase)
        return 0;
    // Relative to the load address, the value stays the same between runs even when the system
    // loads the module elsewhere.
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

std::string ExecutableFileName() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string full(path, static_cast<std::size_t>(n));
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

int ShowFatalError(IMessageBox& box, std::string_view className, std::string_view message,
                   const void* address) {
    const std::string text =
        FatalErrorText(className, ExecutableFileName(), OffsetInModule(address), message);
    box.MessageBox(nullptr, QString::fromStdString(text), QStringLiteral("Application Error"),
                   MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
    return 1;
}

int ShowFatalError(IMessageBox& box, const Exception& error) {
    return ShowFatalError(box, error.ClassName(), error.Message(), error.Address());
}
