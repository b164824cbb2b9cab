/*
 * Checks the conversion between clock times and their texts, together with the helpers and
 * settings it depends on. Most tests walk a table of rows, build the settings through one small
 * factory and compare either the parsed time or the exact error message. Later parts cover the
 * round trip through several layouts, byte comparison and case folding, cutting at character
 * boundaries, and reading the settings from a fake profile. The tests share no state and can run
 * in any order.
 */
#include "core/TimeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakeProfile.h"

namespace {

// The two flags stand side by side and have the same type, so a swapped pair compiles: 24-hour
// comes first, leading zero second.
TimeSettings Layout(bool use24Hour, bool leadingZero, std::string am = "am", std::string pm = "pm",
                    std::string separator = ":") {
    TimeSettings settings;
    settings.Separator = std::move(separator);
    settings.AmDesignator = std::move(am);
    settings.PmDesignator = std::move(pm);
    settings.HourLeadingZero = leadingZero;
    settings.Use24Hour = use24Hour;
    return settings;
}

std::string MessageOf(std::string_view input, const TimeSettings& settings) {
    try {
        ParseTimeOfDay(input, settings);
    } catch (const EConvertError& error) {
        return error.Message();
    }
    // Returned when the text was accepted. It does not begin with a quote as the expected messages
    // do, so a wrongly accepted input fails the comparison.
    return "<parsed>";
}

// Adds 22 bytes to the input: the opening quote and the 21 bytes after it. The length cases of the
// message test count on this number.
std::string Invalid(std::string_view input) {
    return "'" + std::string(input) + "' is not a valid time";
}

// The casts are needed because braces do not allow narrowing from int. Values are not checked for
// range, so callers pass only real times.
TimeOfDay Hms(int h, int m, int s, int hundredths = 0) {
    return {static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(s),
            static_cast<std::uint16_t>(hundredths)};
}

// Without a designator the hour is read on a 24-hour clock, so 12:00 is noon and 0:00 is midnight.
// With one it must lie in 1 to 12, and 12:00 am becomes hour 0. Spaces around the numbers are
// skipped, and leading zeros do not count towards the digit limit, so 00000007 still reads as 7.
TEST(TimeTextParse, AcceptedInputsAndTheirTexts) {
    struct Row {
        std::string input;
        TimeOfDay time;
        std::string twelveHour;
        std::string twentyFourHour;
    };
    const std::vector<Row> rows = {
        {"7:05", Hms(7, 5, 0), "7:05:00 am", "7:05:00"},
        {"7:5", Hms(7, 5, 0), "7:05:00 am", "7:05:00"},
        {"07:05:09", Hms(7, 5, 9), "7:05:09 am", "7:05:09"},
        {"  7 : 05 : 09 PM  ", Hms(19, 5, 9), "7:05:09 pm", "19:05:09"},
        {"7:05pm", Hms(19, 5, 0), "7:05:00 pm", "19:05:00"},
        {"7:05 Pm", Hms(19, 5, 0), "7:05:00 pm", "19:05:00"},
        {"19:05", Hms(19, 5, 0), "7:05:00 pm", "19:05:00"},
        {"12:00 am", Hms(0, 0, 0), "12:00:00 am", "0:00:00"},
        {"12:00 pm", Hms(12, 0, 0), "12:00:00 pm", "12:00:00"},
        {"12:00", Hms(12, 0, 0), "12:00:00 pm", "12:00:00"},
        {"0:00", Hms(0, 0, 0), "12:00:00 am", "0:00:00"},
        {"00000007:05", Hms(7, 5, 0), "7:05:00 am", "7:05:00"},
        {"23:59:59", Hms(23, 59, 59), "11:59:59 pm", "23:59:59"},
        {"1:00 aM", Hms(1, 0, 0), "1:00:00 am", "1:00:00"},
        {"11:59:59 am", Hms(11, 59, 59), "11:59:59 am", "11:59:59"},
        {"12:30:05 PM", Hms(12, 30, 5), "12:30:05 pm", "12:30:05"},
        {"0007:0005:0009", Hms(7, 5, 9), "7:05:09 am", "7:05:09"},
    };
    const TimeSettings twelve = Layout(false, false);
    const TimeSettings twentyFour = Layout(true, false);
    for (const Row& row : rows) {
        SCOPED_TRACE("input '" + row.input + "'");
        // The 24-hour flag does not change how a text reads.
        for (const TimeSettings* settings : {&twelve, &twentyFour}) {
            TimeOfDay parsed = ParseTimeOfDay(row.input, *settings);
            EXPECT_EQ(parsed, row.time);
        }
        // The texts are compared with the canonical form, not with the input: 7:5 comes back as
        // 7:05:00 am.
        EXPECT_EQ(FormatTimeOfDay(row.time, twelve), row.twelveHour);
        EXPECT_EQ(FormatTimeOfDay(row.time, twentyFour), row.twentyFourHour);
    }
}

// 4294967303 is 2 to the power of 32 plus 7, so a parser that let a 32-bit number wrap would take
// it for 7:05. Rows such as 19:05 pm and 0:30 am are valid times until the designator limits the
// hour to 1 to 12.
TEST(TimeTextParse, RejectedInputsNameTheInputExactly) {
    const std::vector<std::string> inputs = {
        "7",
        "7 pm",  // no separator and minute
        "7:",
        "7:05:",  // separator without a number after it
        "19:05 pm",
        "13:00 PM",
        "0:30 am",  // hour out of 1-12 with a designator
        "24:00",
        "7:60",
        "7:05:60",  // out of range
        "7:05 p",
        "7:05 p.m.",  // designator not matched
        "7.05",       // wrong separator
        "7:05:09:00",
        "7:05 am pm",  // text left over
        "pm 7:05",
        "-1:00",
        "+1:00",  // does not begin with a number
        "",
        " ",
        "   ",  // no number at all
        "7:05\t",
        "\t7:05",
        "7:\t05",           // a tab is not a space
        "12345:00",         // the fifth digit stands where the separator must be
        "4294967303:05",    // digits that would wrap an unsigned number to 7
        "7:12345",          // the same for the minute
        "7: 05 :",          // a second separator needs its number
        "7:05 a m",         // a designator is not split by spaces
        "\xEF\xBC\x97:05",  // a full-width digit is not a digit
        "7:05\n",           // a line break is left over
    };
    const TimeSettings settings = Layout(false, false);
    for (const std::string& input : inputs) {
        // The message must hold the input as it was given, with its spaces, tabs and line breaks.
        // Trimming before reporting would fail the rows that begin or end with one.
        EXPECT_EQ(MessageOf(input, settings), Invalid(input)) << "input '" << input << "'";
    }
}

TEST(TimeTextParse, MessageIsCutTo255BytesWithoutSplittingACharacter) {
    struct Row {
        std::string why;
        std::string input;
        std::size_t expectedBytes;
    };
    const std::string a3 = "\xE2\x82\xAC";      // euro sign, 3 bytes
    const std::string a2 = "\xC3\xA9";          // e acute, 2 bytes
    const std::string a4 = "\xF0\x9F\x95\x90";  // clock face, 4 bytes
    // The opening quote takes one byte of the limit. 252 letters end at byte 253, and a euro sign
    // would then fill bytes 254 to 256, so the cut falls back to 253. With 251 letters the sign
    // ends exactly at 255 and stays. In the last row 1 + 84 * 3 = 253 bytes fit, and the 85th sign
    // would end at 256.
    const std::vector<Row> rows = {
        {"ASCII is cut at 255", std::string(300, 'x'), 255},
        {"exactly full stays whole", std::string(255 - 22, 'x'), 255},
        {"3-byte character across the cut", std::string(252, 'x') + a3 + "yyyy", 253},
        {"3-byte character ending at the cut", std::string(251, 'x') + a3 + "yyyy", 255},
        {"2-byte character across the cut", std::string(253, 'x') + a2 + "y", 254},
        {"4-byte character across the cut by one", std::string(251, 'x') + a4 + "y", 252},
        {"4-byte character across the cut by three", std::string(253, 'x') + a4 + "y", 254},
        {"all multi-byte",
         [&] {
             std::string s;
             for (int i = 0; i < 100; ++i) {
                 s += a3;
             }
             return s;
         }(),
         253},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::string message = MessageOf(row.input, Layout(false, false));
        std::string full = Invalid(row.input);
        // Stops the test if the length is wrong, before the texts are compared over that length.
        ASSERT_EQ(message.size(), row.expectedBytes);
        EXPECT_EQ(message, full.substr(0, row.expectedBytes));
        // The cut lands on a character boundary of the full message.
        EXPECT_EQ(CutText(full), message);
    }
}

// Spaces before a separator are skipped while reading, as the accepted input with spaces around
// its colons shows, which leaves a separator that is itself a space nothing to match. With these
// settings a formatted time therefore does not read back.
TEST(TimeTextParse, SeparatorThatIsASpaceAcceptsNothing) {
    const TimeSettings settings = Layout(false, false, "am", "pm", " ");
    EXPECT_EQ(FormatTimeOfDay(Hms(7, 5, 9), settings), "7 05 09 am");
    for (std::string input : {"7 05", "7 05 09", "7 05 09 am", "7:05", "7  05"}) {
        EXPECT_EQ(MessageOf(input, settings), Invalid(input)) << input;
    }
}

// A designator is taken as soon as it is a prefix of the rest, and whatever follows it makes the
// input invalid. With "a" as the morning word, "am" loses its a and the m is left over. With "n"
// and "nachm", the n is taken first and "achm" remains, so the longer word is not tried.
TEST(TimeTextParse, DesignatorsAreTriedInOrderAndMatchedAsPrefixes) {
    struct Row {
        std::string why;
        std::string am;
        std::string pm;
        std::string input;
        bool accepted;
        // Left at its default in rejected rows, where only the message is compared.
        TimeOfDay time;
    };
    const std::vector<Row> rows = {
        {"a one-letter morning designator is stepped over, leaving m", "a", "p", "7:05 am", false, {}},
        {"the same designator alone", "a", "p", "7:05 a", true, Hms(7, 5, 0)},
        {"a one-letter afternoon designator alone", "a", "p", "7:05 P", true, Hms(19, 5, 0)},
        {"plain AM still counts with other designators", "vorm", "nachm", "7:05 am", true, Hms(7, 5, 0)},
        {"plain PM still counts with other designators", "vorm", "nachm", "7:05 pm", true, Hms(19, 5, 0)},
        {"own designators match without case", "vorm", "nachm", "7:05 NACHM", true, Hms(19, 5, 0)},
        {"the morning designator is tried before plain PM", "PM", "x", "7:05 pm", true, Hms(7, 5, 0)},
        {"the morning designator is tried before its own afternoon one",
         "n",
         "nachm",
         "7:05 nachm",
         false,
         {}},
        {"empty designators leave the plain ones", "", "", "7:05 pm", true, Hms(19, 5, 0)},
        {"empty designators never match an empty rest", "", "", "7:05", true, Hms(7, 5, 0)},
        {"non-ASCII letters are compared as they are", "\xC3\x84M", "\xC3\x96M", "7:05 \xC3\xA4m", false, {}},
        {"non-ASCII designator matched byte for byte", "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C",
         "7:05 \xE5\x8D\x88\xE5\xBE\x8C", true, Hms(19, 5, 0)},
        {"case folding is a-z only: [ is not {", "[x", "pm", "7:05 {x", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const TimeSettings settings = Layout(false, false, row.am, row.pm);
        // A rejected input throws, so its row is checked through the message and must skip the
        // direct parse below.
        if (!row.accepted) {
            EXPECT_EQ(MessageOf(row.input, settings), Invalid(row.input));
            continue;
        }
        EXPECT_EQ(ParseTimeOfDay(row.input, settings), row.time);
    }
}

TEST(TimeTextParse, MultiByteSeparatorIsMatchedWhole) {
    const std::string ratio = "\xE2\x88\xB6";  // U+2236 RATIO, 3 bytes
    const TimeSettings settings =
        Layout(false, true, "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C", ratio);
    EXPECT_EQ(FormatTimeOfDay(Hms(19, 5, 9), settings),
              "07" + ratio + "05" + ratio + "09 \xE5\x8D\x88\xE5\xBE\x8C");
    EXPECT_EQ(ParseTimeOfDay("7" + ratio + "05" + ratio + "09", settings), Hms(7, 5, 9));
    // The literals are split because a hex escape takes in all hex digits that follow it: without
    // the break, the 05 would become part of the last escape.
    const std::vector<std::string> rejected = {
        "7:05",  // the ASCII colon is not the separator
        "7\xE2\x88"
        "05",  // only the first bytes of the separator
        "7\xE2\x88\xB7"
        "05",  // a different character with the same first bytes
    };
    for (const std::string& input : rejected) {
        EXPECT_EQ(MessageOf(input, settings), Invalid(input));
    }
}

TEST(TimeTextFormat, FourLayoutsAndFurtherSettings) {
    struct Row {
        std::string why;
        TimeSettings settings;
        TimeOfDay time;
        std::string text;
    };
    // Named by hour digits and clock: h is an hour without a leading zero, hh one with it. The
    // zero changes only hours that show one digit, so midnight on a 12-hour clock reads 12:00:00
    // am in both.
    const TimeSettings h12 = Layout(false, false);
    const TimeSettings hh12 = Layout(false, true);
    const TimeSettings h24 = Layout(true, false);
    const TimeSettings hh24 = Layout(true, true);
    // On a 12-hour clock hour 0 shows as 12 and hour 13 as 1, with the change of designator at
    // noon. An empty designator still leaves the space in front of it, so 7:05:09 and 19:05:09
    // give the same text, which ends in a space.
    const std::vector<Row> rows = {
        {"12h midnight", h12, Hms(0, 0, 0), "12:00:00 am"},
        {"12h morning", h12, Hms(7, 5, 9), "7:05:09 am"},
        {"12h noon half", h12, Hms(12, 30, 5), "12:30:05 pm"},
        {"12h evening", h12, Hms(19, 5, 9), "7:05:09 pm"},
        {"12h zero midnight", hh12, Hms(0, 0, 0), "12:00:00 am"},
        {"12h zero morning", hh12, Hms(7, 5, 9), "07:05:09 am"},
        {"12h zero noon half", hh12, Hms(12, 30, 5), "12:30:05 pm"},
        {"12h zero evening", hh12, Hms(19, 5, 9), "07:05:09 pm"},
        {"24h midnight is the shortest text", h24, Hms(0, 0, 0), "0:00:00"},
        {"24h morning", h24, Hms(7, 5, 9), "7:05:09"},
        {"24h noon half", h24, Hms(12, 30, 5), "12:30:05"},
        {"24h evening", h24, Hms(19, 5, 9), "19:05:09"},
        {"24h zero midnight", hh24, Hms(0, 0, 0), "00:00:00"},
        {"24h zero morning", hh24, Hms(7, 5, 9), "07:05:09"},
        {"24h zero noon half", hh24, Hms(12, 30, 5), "12:30:05"},
        {"24h zero evening", hh24, Hms(19, 5, 9), "19:05:09"},
        {"designators keep their case", Layout(false, false, "AM", "PM"), Hms(19, 5, 9), "7:05:09 PM"},
        {"last morning second", Layout(false, false, "AM", "PM"), Hms(11, 59, 59), "11:59:59 AM"},
        {"full stop separator", Layout(true, true, "am", "pm", "."), Hms(7, 5, 9), "07.05.09"},
        {"hundredths are never shown", h12, Hms(7, 5, 9, 99), "7:05:09 am"},
        {"empty designator leaves the space", Layout(false, false, "", ""), Hms(7, 5, 9), "7:05:09 "},
        {"empty designators: evening reads as morning", Layout(false, false, "", ""), Hms(19, 5, 9),
         "7:05:09 "},
        {"1 pm", h12, Hms(13, 0, 0), "1:00:00 pm"},
        {"last second", hh12, Hms(23, 59, 59), "11:59:59 pm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(FormatTimeOfDay(row.time, row.settings), row.text);
        // Longer than the texts it is to receive, so a write that appended or left a tail behind
        // would show.
        std::string reused = "a previous, longer text that must go";
        FormatTimeOfDayInto(reused, row.time, row.settings);
        EXPECT_EQ(reused, row.text);
    }
}

// Only layouts that can be reversed are used. Empty or equal designators are left out because
// evening would then read back as morning. The 24-hour layouts carry designators as well, which do
// not appear in their texts.
TEST(TimeTextRoundTrip, EverySecondReadsBackUnderEveryLayout) {
    const std::vector<TimeSettings> layouts = {
        Layout(false, false, "AM", "PM"),
        Layout(false, true, "vorm", "nachm"),
        Layout(true, false, "a", "p"),
        Layout(true, true, "am", "pm", "."),
        Layout(false, false, "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C", "\xE2\x88\xB6"),
    };
    // One buffer for the whole run, so each text also has to replace the one before it, including
    // the step from 12:59:59 to the shorter 1:00:00.
    std::string text;
    for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
        int failures = 0;
        // Stops a layout after five failures, so that one broken rule does not report tens of
        // thousands of times. The count starts again for the next layout.
        for (int second = 0; second < 24 * 60 * 60 && failures < 5; ++second) {
            // For second 45909 this gives 45909 / 3600 = 12, 765 % 60 = 45 and 45909 % 60 = 9,
            // that is 12:45:09. Hundredths stay 0, since the text does not carry them and they
            // could not be read back.
            const TimeOfDay time = Hms(second / 3600, second / 60 % 60, second % 60);
            FormatTimeOfDayInto(text, time, layouts[layout]);
            TimeOfDay back;
            try {
                back = ParseTimeOfDay(text, layouts[layout]);
            } catch (const EConvertError& error) {
                ADD_FAILURE() << "layout " << layout << ": " << error.Message();
                ++failures;
                // Nothing was assigned to back, so the comparison below must be skipped.
                continue;
            }
            if (back != time) {
                ADD_FAILURE() << "layout " << layout << ": '" << text << "' read back as " << back.Hour << ":"
                              << back.Minute << ":" << back.Second;
                ++failures;
            }
        }
    }
}

// The value is the difference of the first two bytes that differ, or the difference in length if
// one text begins with the other. "pm" against "PM" gives 112 - 80 = 32, and "abcdef" against "ab"
// gives 6 - 2 = 4. The rows with a zero byte are built with an explicit length, because a plain
// literal would end at that byte.
TEST(TimeTextCompare, SignRuleAndUpperCasing) {
    struct Row {
        std::string first;
        std::string second;
        int expected;
    };
    const std::vector<Row> rows = {
        {"", "", 0},
        {"", "x", -1},
        {"x", "", 1},
        {"7:05:09 PM", "7:05:09 PM", 0},
        {"7:05:09 PM", "7:05:09 PM ", -1},
        {"a", "b", -1},
        {"b", "a", 1},
        {"abc", "abd", -1},
        {"\xFF", "a", 0xFF - 'a'},  // bytes compare unsigned
        {"a", "\x80", 'a' - 0x80},
        {"pm", "PM", 'p' - 'P'},
        {"abcdef", "ab", 4},
        {std::string("a\0b", 3), std::string("a\0c", 3), -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CompareExact(row.first, row.second), row.expected)
            << "'" << row.first << "' vs '" << row.second << "'";
    }
    EXPECT_EQ(CompareExact(UpperCaseAscii("7:05:09 pm"), UpperCaseAscii("7:05:09 Pm")), 0);
    // 40000 is more than a signed 16-bit number can hold and would turn negative if it were simply
    // narrowed. Only the sign is checked here, not the size of the result.
    EXPECT_GT(CompareExact(std::string(40000, 'x'), ""), 0);
    EXPECT_LT(CompareExact("", std::string(40000, 'x')), 0);
}

TEST(TimeTextCompare, UpperCaseTouchesOnlyAToZ) {
    struct Row {
        std::string input;
        std::string expected;
    };
    // Bytes outside a to z pass through unchanged, including the two bytes of a non-ASCII letter
    // and a zero byte in the middle. The backquote and the brace are the codes directly before a
    // and after z.
    const std::vector<Row> rows = {
        {"7:05:09 pm", "7:05:09 PM"},
        {"az AZ", "AZ AZ"},
        {"`{@[", "`{@["},  // neighbours of the letter ranges
        {"\xC3\xA4m", "\xC3\xA4M"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UpperCaseAscii(row.input), row.expected);
    }
}

TEST(TimeTextCompare, CaselessMatchFoldsOnlyAsciiLetters) {
    struct Row {
        std::string first;
        std::string second;
        bool equal;
    };
    // The bracket and the brace, like the at sign and the backquote, lie 32 codes apart just as A
    // and a do. Folding by that bit alone would wrongly make them equal.
    const std::vector<Row> rows = {
        {"AbC", "aBc", true},
        {"am", "AM", true},
        {"[", "{", false},
        {"@", "`", false},
        {"\xC3\x84", "\xC3\xA4", false},
        {"am", "am ", false},
        {"", "", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CompareIgnoringAsciiCase(row.first, row.second) == 0, row.equal)
            << "'" << row.first << "' vs '" << row.second << "'";
    }
    // Unfolded, 'a' is 97 and 'B' is 66, which would give the opposite order. The sign shows that
    // both sides are folded before they are compared.
    EXPECT_LT(CompareIgnoringAsciiCase("a", "B"), 0);
    EXPECT_GT(CompareIgnoringAsciiCase("ab", "A"), 0);
}

TEST(TimeTextCut, BacksOffToTheLastWholeCharacter) {
    struct Row {
        std::string why;
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    };
    // Backing off is tied to a real character, not just to continuation bytes. Four stray 0x80
    // bytes after "ab" count one each, so a limit of 4 keeps two of them. Stepping back over
    // continuation bytes without looking for their lead byte would leave only "ab".
    const std::vector<Row> rows = {
        {"short text unchanged", "abc", 5, "abc"},
        {"ASCII cut", "abcdef", 4, "abcd"},
        {"2-byte across", "ab\xC3\xA9", 3, "ab"},
        {"2-byte ends at cut", "ab\xC3\xA9x", 4, "ab\xC3\xA9"},
        {"3-byte across after one byte", "a\xE2\x82\xAC", 2, "a"},
        {"3-byte across after two bytes", "a\xE2\x82\xAC", 3, "a"},
        {"4-byte across after three bytes", "\xF0\x9F\x95\x90x", 3, ""},
        {"stray continuation bytes count one by one", "ab\x80\x80\x80\x80", 4, "ab\x80\x80"},
        {"a lead byte without its continuation counts alone", "ab\xE2x", 3, "ab\xE2"},
        {"Latin-1 bytes count one by one", "ab\xE9\xE9\xE9", 4, "ab\xE9\xE9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CutText(row.text, row.maxBytes), row.expected) << row.why;
    }
    // Without a second argument the limit is MaxTextBytes, the limit the error messages are cut to
    // as well.
    EXPECT_EQ(CutText(std::string(300, 'x')).size(), MaxTextBytes);
}

// Counts characters, not bytes, and gives back the whole text if it has fewer than asked for. A
// byte that does not begin a valid UTF-8 sequence counts as one character: for F4 90 80 80, which
// lies beyond the last code point, one character is the single byte F4, while F4 8F BF BF is kept
// whole.
TEST(TimeTextCut, FirstCharsCountsCharacters) {
    struct Row {
        std::string text;
        std::size_t chars;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"abcdefgh", 7, "abcdefg"},
        {"abc", 7, "abc"},
        {"\xC3\xA4\xC3\xB6x", 2, "\xC3\xA4\xC3\xB6"},
        {"\xF0\x9F\x95\x90\xF0\x9F\x95\x91", 1, "\xF0\x9F\x95\x90"},
        {"\xC0\x80x", 2, "\xC0\x80"},                  // an overlong form is two single bytes
        {"\xED\xA0\x80", 1, "\xED"},                   // a surrogate is not a character
        {"\xE0\x80\xAF", 1, "\xE0"},                   // overlong 3-byte form
        {"\xF0\x80\x80\xAF", 1, "\xF0"},               // overlong 4-byte form
        {"\xF4\x90\x80\x80", 1, "\xF4"},               // beyond U+10FFFF
        {"\xF4\x8F\xBF\xBFx", 1, "\xF4\x8F\xBF\xBF"},  // U+10FFFF itself
        {"", 3, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FirstChars(row.text, row.chars), row.expected);
    }
}

TEST(TimeTextSettings, ReadFromTheProfile) {
    struct Row {
        std::string why;
        std::vector<std::pair<std::string, std::string>> keys;
        TimeSettings expected;
    };
    // Seven characters of three bytes each, 21 bytes in all. One row adds an eighth, which must
    // go, so a limit counted in bytes would give a different text.
    const std::string kanji7 =
        "\xE5\x8D\x88\xE5\x8D\x88\xE5\x8D\x88\xE5\x8D\x88\xE5\x8D\x88\xE5\x8D\x88\xE5\x8D\x88";
    // An absent key and an empty one differ for the designators: absent gives am and pm, empty
    // stays empty. For the separator an empty value reads as a colon, since a time could not be
    // split without one.
    const std::vector<Row> rows = {
        {"absent keys give a 12-hour clock, am/pm, colon, no zero",
         {},
         Layout(false, false, "am", "pm", ":")},
        {"present but empty designators stay empty",
         {{"s1159", ""}, {"s2359", ""}},
         Layout(false, false, "", "", ":")},
        {"empty separator reads as colon", {{"sTime", ""}}, Layout(false, false)},
        {"separator is the first character", {{"sTime", ".,"}}, Layout(false, false, "am", "pm", ".")},
        {"multi-byte separator kept whole",
         {{"sTime", "\xE2\x88\xB6x"}},
         Layout(false, false, "am", "pm", "\xE2\x88\xB6")},
        {"8-character designators cut to 7",
         {{"s1159", "abcdefgh"}, {"s2359", "ABCDEFGHIJ"}},
         Layout(false, false, "abcdefg", "ABCDEFG")},
        {"multi-byte designators cut by characters",
         {{"s1159", kanji7 + "\xE5\x8D\x88"},
          {"s2359", "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"}},
         Layout(false, false, kanji7, "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4")},
        {"flags on when 1", {{"iTLZero", "1"}, {"iTime", "1"}}, Layout(true, true)},
        {"any non-zero number turns a flag on", {{"iTLZero", "2"}, {"iTime", "-1"}}, Layout(true, true)},
        {"zero keeps a flag off", {{"iTLZero", "0"}, {"iTime", "0"}}, Layout(false, false)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        FakeProfile profile;
        for (const auto& [key, value] : row.keys) {
            profile.Set("intl", key, value);
        }
        // Uses the same key name as the separator, so a lookup that ignored the section would read
        // "#".
        profile.Set("other", "sTime", "#");  // another section has no effect
        const TimeSettings read = ReadTimeSettings(profile);
        // Compared field by field, so a failure names the setting that was read wrongly.
        EXPECT_EQ(read.Separator, row.expected.Separator);
        EXPECT_EQ(read.AmDesignator, row.expected.AmDesignator);
        EXPECT_EQ(read.PmDesignator, row.expected.PmDesignator);
        EXPECT_EQ(read.HourLeadingZero, row.expected.HourLeadingZero);
        EXPECT_EQ(read.Use24Hour, row.expected.Use24Hour);
    }
}

TEST(TimeTextSettings, WholeDesignatorsAreKeptWithinTheTextLimit) {
    struct Row {
        std::string why;
        std::string value;
        std::string expected;
    };
    // 127 letters of two bytes make 254 bytes. One more makes 256, and as byte 255 would be half
    // of that letter, the cut goes back to 254.
    std::string umlauts127;
    for (int i = 0; i < 127; ++i) {
        umlauts127 += "\xC3\xA4";
    }
    const std::string devanagari =
        "\xE0\xA4\xAA\xE0\xA5\x82\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\xB5"
        "\xE0\xA4\xBE\xE0\xA4\xB9\xE0\xA5\x8D\xE0\xA4\xA8";
    const std::vector<Row> rows = {
        {"a 9-letter word is not cut", "galabnimo", "galabnimo"},
        {"9 code points of one word stay whole", devanagari, devanagari},
        {"exactly 255 bytes stay", std::string(255, 'a'), std::string(255, 'a')},
        {"past 255 bytes the cut falls before the character it would split", umlauts127 + "\xC3\xA4",
         umlauts127},
        {"an empty word stays empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        FakeProfile profile;
        // With whole designators the limit of seven characters does not apply and only the
        // 255-byte limit remains. Both keys get the same value, so the morning and the evening
        // word are checked alike.
        profile.WithWholeDesignators().Set("intl", "s1159", row.value).Set("intl", "s2359", row.value);
        const TimeSettings read = ReadTimeSettings(profile);
        EXPECT_EQ(read.AmDesignator, row.expected);
        EXPECT_EQ(read.PmDesignator, row.expected);
    }
}

// The fake profile notes each read, so comparing the full list also rules out a repeated or an
// additional read. Only two of the keys are set; the other three are still asked for and fall back
// to their defaults.
TEST(TimeTextSettings, ReadTakesTheFiveKeysInOrder) {
    FakeProfile profile;
    profile.Set("intl", "sTime", ".").Set("intl", "iTime", "1");
    const TimeSettings settings = ReadTimeSettings(profile);
    const std::vector<std::string> order = {"intl/sTime", "intl/s1159", "intl/s2359", "intl/iTLZero",
                                            "intl/iTime"};
    EXPECT_EQ(profile.Reads(), order);
    EXPECT_EQ(settings.Separator, ".");
    EXPECT_TRUE(settings.Use24Hour);
    EXPECT_EQ(FormatTimeOfDay(Hms(19, 5, 9), settings), "19.05.09");
}

class FixedClock : public IClock {
public:
    explicit FixedClock(ClockReading reading) : reading_(reading) {}
    ClockReading Now() const override { return reading_; }
    // Returns midnight whatever it is asked. Code that worked out the local time again, instead of
    // using the one in the reading, would fail for the rows that are not midnight.
    TimeOfDay LocalTimeOf(std::int64_t) const override { return {}; }

private:
    ClockReading reading_;
};

TEST(TimeTextClock, CurrentTimeIsTheLocalReadingUnchanged) {
    for (TimeOfDay local : {Hms(7, 5, 9, 99), Hms(0, 0, 0, 0), Hms(23, 59, 59, 50)}) {
        // The same epoch second goes with three different local times, so the two halves of the
        // reading cannot all agree. The result must come from the local half, hundredths included.
        FixedClock clock({1'800'000'000, local});
        EXPECT_EQ(CurrentTimeOfDay(clock), local);
    }
}

}  // namespace
