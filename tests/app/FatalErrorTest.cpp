/*
 * Checks the box shown for a fatal error: its text, the address in it and the way it is shown. The
 * first test feeds fixed values to FatalErrorText. The others use real exceptions, whose Address()
 * is turned by OffsetInModule into a place within the executable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/FatalError.h"
#include "platform/Errors.h"
#include "tests/support/doubles/RecordingMessageBox.h"

namespace {

TEST(FatalErrorTest, BoxText) {
    struct Case {
        std::string why;
        std::string className, module;
        std::uintptr_t offset;
        std::string message, expected;
    };
    // The offset is printed as two groups of four hex digits, the high 16 bits first: 0x0001A2B4
    // gives 0001:A2B4. Of 0x1234ABCD9876 the leading 1234 is dropped, which leaves ABCD:9876.
    const std::vector<Case> cases = {
        {"a full stop is added", "EReadError", "wekkary", 0x0001A2B4,
         "Error reading Timer1.OnTimer: Not enough timers available",
         "Exception EReadError in\nmodule wekkary at 0001:A2B4.\n"
         "Error reading Timer1.OnTimer: Not enough timers available.\n"},
        {"no second full stop", "EOutOfMemory", "wekkary", 0x10, "Out of memory.",
         "Exception EOutOfMemory in\nmodule wekkary at 0000:0010.\nOut of memory.\n"},
        {"an empty message gets no full stop", "Exception", "wekkary", 0, "",
         "Exception Exception in\nmodule wekkary at 0000:0000.\n\n"},
        {"the class name is cut to 31 characters", std::string(40, 'C'), "a.out", 0xFFFF, "x",
         "Exception " + std::string(31, 'C') + " in\nmodule a.out at 0000:FFFF.\nx.\n"},
        {"only the low 32 bits of the offset", "E", "m", static_cast<std::uintptr_t>(0x1234ABCD9876ULL), "m",
         "Exception E in\nmodule m at ABCD:9876.\nm.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FatalErrorText(c.className, c.module, c.offset, c.message), c.expected) << c.why;
}

// Kept out of line so that the throw has a function of its own; inlined, its address would lie in
// the test's body and the distance check below would mean nothing.
[[gnu::noinline]] void RaiseReadError() {
    throw EReadError("Error reading Form1.Left: Invalid property value");
}

TEST(FatalErrorTest, AddressIsTheRaiseSiteAsAnOffsetInTheExecutable) {
    const void* address = nullptr;
    try {
        RaiseReadError();
    } catch (const Exception& e) {
        address = e.Address();
    }
    ASSERT_NE(address, nullptr);
    const std::uintptr_t offset = OffsetInModule(address);
    const auto function = reinterpret_cast<std::uintptr_t>(&RaiseReadError);
    const auto raw = reinterpret_cast<std::uintptr_t>(address);
    // The offset is relative to where the executable is loaded, not the raw
    // address, and the raise site lies just after the start of the function.
    EXPECT_NE(offset, raw);
    EXPECT_LT(offset, raw);
    EXPECT_GE(raw, function);
    // A generous limit for so small a function; it need only show that the address belongs to this
    // one.
    EXPECT_LT(raw - function, 4096u);
    const std::uintptr_t base = raw - offset;
    // With a base of 0x10000, a function at 0x11200 and a raise at 0x11230, the offsets are 0x1200
    // and 0x1230, and both subtractions give 0x10000.
    EXPECT_EQ(base, function - OffsetInModule(reinterpret_cast<const void*>(&RaiseReadError)))
        << "both addresses are measured from the same module base";
    EXPECT_EQ(OffsetInModule(nullptr), 0u);
}

TEST(FatalErrorTest, ShownSystemModalWithoutOwner) {
    // This is the test's own executable, so renaming it means changing the name here and in the
    // texts below.
    EXPECT_EQ(ExecutableFileName(), "test_app_FatalErrorTest");
    RecordingMessageBox box;
    const EOutOfResources error("Not enough timers available");
    EXPECT_EQ(ShowFatalError(box, error), 1);
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_FALSE(box.calls[0].hadOwner);
    EXPECT_EQ(box.calls[0].caption, "Application Error");
    EXPECT_EQ(box.calls[0].flags, 4112u);
    // The address changes from build to build, so the expected text is made from the error itself.
    // The last check pins the fixed wording without FatalErrorText.
    const QString expected = QString::fromStdString(
        FatalErrorText("EOutOfResources", "test_app_FatalErrorTest", OffsetInModule(error.Address()),
                       "Not enough timers available"));
    EXPECT_EQ(box.calls[0].text, expected);
    EXPECT_TRUE(
        box.calls[0].text.startsWith("Exception EOutOfResources in\nmodule test_app_FatalErrorTest at "));
}

}  // namespace
