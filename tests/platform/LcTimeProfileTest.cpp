/*
 * Checks how a locale's time formats become the "intl" profile keys sTime, s1159, s2359, iTLZero
 * and iTime, and what clock text these keys lead to. Named locales are loaded through ForLocale,
 * bare format strings go to FromFormats, and the default constructor is run under a controlled set
 * of locale variables. Read pulls the five keys out of a profile and ExpectKeys compares them,
 * with a marker standing for a key that is not there. Tests that need installed locales skip when
 * these are missing, while the large table of format strings needs none.
 */
#include "platform/services/LcTimeProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/TimeText.h"
#include "tests/support/Requirements.h"

namespace {

// Handed over as the default value, so a key that does not exist reads as this text. That keeps it
// apart from a key that exists but is empty, such as s1159 for de_DE.
constexpr const char* Absent = "<absent>";
// hi_IN's designators: nine and seven code points of Devanagari.
constexpr const char* HindiMorning =
    "\xE0\xA4\xAA\xE0\xA5\x82\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xBE\xE0\xA4\xB9\xE0\xA5\x8D\xE0\xA4"
    "\xA8";
constexpr const char* HindiAfternoon =
    "\xE0\xA4\x85\xE0\xA4\xAA\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xB9\xE0\xA5\x8D\xE0\xA4\xA8";

// The tables fill this by position, as in {":", "AM", "PM", "1", "0"}, so a change in the order of
// the fields silently changes the meaning of every row.
struct Keys {
    std::string sTime;
    std::string s1159;
    std::string s2359;
    std::string iTLZero;
    std::string iTime;
};

// The braces fill Keys by position as well, so the calls must stay in the order of its fields.
Keys Read(const IProfile& profile) {
    return {profile.GetProfileString("intl", "sTime", Absent),
            profile.GetProfileString("intl", "s1159", Absent),
            profile.GetProfileString("intl", "s2359", Absent),
            profile.GetProfileString("intl", "iTLZero", Absent),
            profile.GetProfileString("intl", "iTime", Absent)};
}

// EXPECT rather than ASSERT, so one run shows all the keys that differ. The caller's SCOPED_TRACE
// says which row they belong to.
void ExpectKeys(const Keys& actual, const Keys& expected) {
    EXPECT_EQ(actual.sTime, expected.sTime);
    EXPECT_EQ(actual.s1159, expected.s1159);
    EXPECT_EQ(actual.s2359, expected.s2359);
    EXPECT_EQ(actual.iTLZero, expected.iTLZero);
    EXPECT_EQ(actual.iTime, expected.iTime);
}

// Each row is followed through the whole chain: locale to profile, profile to keys, keys to
// settings, settings to the text of one time of day.
TEST(LcTimeProfile, KeysOfInstalledLocales) {
    // Repeats the locales of the rows except "C", which is present on any system. A locale added
    // to the rows belongs here too, otherwise a machine without it fails at the ASSERT below
    // instead of skipping.
    WEKKARY_SKIP_IF_MISSING(requirements::MissingLocales(
        {"en_US.UTF-8", "en_US", "en_GB.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "fi_FI.UTF-8", "bg_BG.UTF-8",
         "ja_JP.UTF-8", "so_SO.UTF-8", "hi_IN.UTF-8", "ms_MY.UTF-8", "hy_AM.UTF-8"}));
    struct Row {
        std::string locale;
        Keys keys;
        std::string clockText;  // 19:05:09 under the settings read from the keys
    };
    const std::vector<Row> rows = {
        {"en_US.UTF-8", {":", "AM", "PM", "1", "0"}, "07:05:09 PM"},
        {"en_US", {":", "AM", "PM", "1", "0"}, "07:05:09 PM"},
        {"en_GB.UTF-8", {":", "am", "pm", "1", "1"}, "19:05:09"},
        {"de_DE.UTF-8", {":", "", "", "1", "1"}, "19:05:09"},
        {"fr_FR.UTF-8", {":", "", "", "1", "1"}, "19:05:09"},
        {"fi_FI.UTF-8", {".", "", "", "1", "1"}, "19.05.09"},
        {"bg_BG.UTF-8", {":", "", "", "0", "1"}, "19:05:09"},
        {"ja_JP.UTF-8", {":", "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C", "1", "1"}, "19:05:09"},
        {"C", {":", "AM", "PM", "1", "1"}, "19:05:09"},
        // Designators longer than 7 characters are the locale's whole words.
        {"so_SO.UTF-8", {":", "subaxnimo", "galabnimo", "0", "0"}, "7:05:09 galabnimo"},
        {"hi_IN.UTF-8",
         {":", HindiMorning, HindiAfternoon, "1", "0"},
         std::string("07:05:09 ") + HindiAfternoon},
        // 12-hour formats without designators read as 24-hour clocks.
        {"ms_MY.UTF-8", {":", "", "", "1", "1"}, "19:05:09"},
        {"hy_AM.UTF-8", {":", "", "", "1", "1"}, "19:05:09"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        std::optional<LcTimeProfile> profile = LcTimeProfile::ForLocale(row.locale);
        // Has to end the test, since the optional is dereferenced next.
        ASSERT_TRUE(profile.has_value()) << "locale not installed (locales-all)";
        ExpectKeys(Read(*profile), row.keys);
        // For en_US, iTime 0 turns 19 into 7, iTLZero 1 pads it to 07 and s2359 follows after a
        // space. For so_SO, iTLZero 0 leaves the 7 alone.
        EXPECT_EQ(FormatTimeOfDay({19, 5, 9, 0}, ReadTimeSettings(*profile)), row.clockText);
    }
}

// At 19:05:09 the hour has two digits anyway, so bg_BG's iTLZero of 0 only shows in the text with
// an hour below ten.
TEST(LcTimeProfile, BgClockHasNoLeadingZero) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingLocales({"bg_BG.UTF-8"}));
    std::optional<LcTimeProfile> profile = LcTimeProfile::ForLocale("bg_BG.UTF-8");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(FormatTimeOfDay({7, 5, 9, 0}, ReadTimeSettings(*profile)), "7:05:09");
}

// A round trip: the typed text is parsed and formatted again with the same settings. The rows show
// that designators match without regard to case, that the output uses the locale's own spelling,
// and that seconds left out become 00.
TEST(LcTimeProfile, AlarmsTypedInTheLocalesOwnWords) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingLocales({"so_SO.UTF-8", "hi_IN.UTF-8", "ms_MY.UTF-8"}));
    struct Row {
        std::string locale;
        std::string typed;
        std::string stored;  // as the clock's format writes it
    };
    const std::vector<Row> rows = {
        {"so_SO.UTF-8", "7:30 galabnimo", "7:30:00 galabnimo"},
        {"so_SO.UTF-8", "7:30 SUBAXNIMO", "7:30:00 subaxnimo"},
        {"hi_IN.UTF-8", std::string("7:30 ") + HindiAfternoon, std::string("07:30:00 ") + HindiAfternoon},
        // A 24-hour reading of "pm" instead of a text that is the same at 7:30 and 19:30.
        {"ms_MY.UTF-8", "7:30 pm", "19:30:00"},
        {"ms_MY.UTF-8", "7:30", "07:30:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale + " " + row.typed);
        std::optional<LcTimeProfile> profile = LcTimeProfile::ForLocale(row.locale);
        ASSERT_TRUE(profile.has_value());
        const TimeSettings settings = ReadTimeSettings(*profile);
        EXPECT_EQ(FormatTimeOfDay(ParseTimeOfDay(row.typed, settings), settings), row.stored);
    }
}

// A locale asked for by name gives no profile when it is unknown. The default constructor differs:
// there a missing locale reads as C.
TEST(LcTimeProfile, UnknownLocaleIsReported) {
    EXPECT_FALSE(LcTimeProfile::ForLocale("xx_NOWHERE.UTF-8").has_value());
}

// The first hour conversion decides iTLZero and iTime, and the punctuation directly after it
// becomes sTime. With "%r" and "%l.%M.%S %P", the %l gives 0 and 0 and the dot is the separator.
// Anything else after the hour leaves ":", and a format without an hour leaves these three keys
// absent while the designators remain.
TEST(LcTimeProfile, DerivedFromTimeFormats) {
    struct Row {
        std::string why;
        std::string timeFormat;
        std::string amPmFormat;
        Keys keys;  // s1159/s2359 are "a"/"p" throughout
    };
    const std::vector<Row> rows = {
        {"%r with an empty am/pm format falls back to %I:%M:%S %p", "%r", "", {":", "a", "p", "1", "0"}},
        {"%r takes the locale's am/pm format", "%r", "%l.%M.%S %P", {".", "a", "p", "0", "0"}},
        {"%T is %H:%M:%S", "%T", "", {":", "a", "p", "1", "1"}},
        {"%R is %H:%M", "%R", "", {":", "a", "p", "1", "1"}},
        {"- flag drops the zero", "%-H.%M", "", {".", "a", "p", "0", "1"}},
        {"_ flag pads with a space", "%_I:%M %p", "", {":", "a", "p", "0", "0"}},
        {"%k is a space-padded 24-hour clock", "%k:%M", "", {":", "a", "p", "0", "1"}},
        {"%l is a space-padded 12-hour clock", "%l:%M %p", "", {":", "a", "p", "0", "0"}},
        {"0 flag pads %k with a zero", "%0k:%M", "", {":", "a", "p", "1", "1"}},
        {"the last padding flag wins", "%_0H:%M", "", {":", "a", "p", "1", "1"}},
        {"the first hour decides", "%p %I-%M (%H)", "", {"-", "a", "p", "1", "0"}},
        {"a conversion after the hour is no separator", "%H%M", "", {":", "a", "p", "1", "1"}},
        {"a literal percent sign is punctuation", "%H%%%M", "", {"%", "a", "p", "1", "1"}},
        {"a letter is no separator", "%Hh%M", "", {":", "a", "p", "1", "1"}},
        {"a space is no separator", "%H %M", "", {":", "a", "p", "1", "1"}},
        {"an hour at the end has no separator", "%M:%S %H", "", {":", "a", "p", "1", "1"}},
        {"%%H is literal text, not an hour", "%%H:%M", "", {Absent, "a", "p", Absent, Absent}},
        {"no hour leaves the hour keys absent", "%M:%S", "", {Absent, "a", "p", Absent, Absent}},
        {"empty format", "", "", {Absent, "a", "p", Absent, Absent}},
        {"width and modifier are skipped", "%2OH;%M", "", {";", "a", "p", "1", "1"}},
        {"multi-byte separator without a locale is not judged",
         "%H\xC2\xB7%M",
         "",
         {":", "a", "p", "1", "1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // No locale is passed, so bytes beyond ASCII cannot be classified. This is why the middle
        // dot row expects ":" here but the dot itself in the next test.
        ExpectKeys(Read(LcTimeProfile::FromFormats(row.timeFormat, row.amPmFormat, "a", "p")), row.keys);
    }
}

// With a locale to decode them, the bytes after the hour are taken as one whole character: two for
// the middle dot, three for the ratio sign. The last row holds only the first two bytes of the
// ratio sign and falls back to ":".
TEST(LcTimeProfile, MultiByteSeparatorJudgedInTheLocale) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingLocales({"en_US.UTF-8"}));
    // Creates a locale object without switching the process to it. The test owns it and has to
    // free it.
    locale_t utf8 = newlocale(LC_ALL_MASK, "en_US.UTF-8", nullptr);
    ASSERT_NE(utf8, nullptr);
    struct Row {
        std::string format;
        std::string sTime;
    };
    const std::vector<Row> rows = {
        {"%H\xC2\xB7%M", "\xC2\xB7"},          // middle dot
        {"%H\xE2\x88\xB6%M", "\xE2\x88\xB6"},  // ratio sign
        {"%H\xE6\x99\x82%M", ":"},             // an ideograph is not punctuation
        {"%H\xE2\x88", ":"},                   // a cut-off sequence
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LcTimeProfile::FromFormats(row.format, "", "", "", utf8)
                      .GetProfileString("intl", "sTime", Absent),
                  row.sTime);
    }
    // Freed after the loop, when the temporary profiles made with it are gone. The loop uses
    // EXPECT only, so a failing row still gets here.
    freelocale(utf8);
}

// The defaults passed in are values the profile would not produce, so a returned 7 or "#" can only
// mean that the key is absent.
TEST(LcTimeProfile, OnlyTheIntlTimeKeysArePresent) {
    const LcTimeProfile profile = LcTimeProfile::FromFormats("%H.%M", "", "", "", nullptr);
    EXPECT_EQ(profile.GetProfileString("intl", "sDate", "/"), "/");
    EXPECT_EQ(profile.GetProfileString("windows", "sTime", "#"), "#");
    EXPECT_EQ(profile.GetProfileInt("intl", "iDate", 7), 7);
    EXPECT_EQ(profile.GetProfileInt("intl", "iTime", 7), 1);
    EXPECT_EQ(profile.GetProfileInt("intl", "iTLZero", 7), 1);
    // A key that is present but empty wins over the default. A 24-hour locale thus yields no
    // designator instead of the caller's "am".
    EXPECT_EQ(profile.GetProfileString("intl", "s1159", "am"), "");
    // Section and key names are matched without case, as the system profile does.
    EXPECT_EQ(profile.GetProfileString("INTL", "STIME", "#"), ".");
}

// Sets the locale variables a test names, unsets the others, and puts them all
// back afterwards.
class LocaleEnvironment {
public:
    using Variables = std::vector<std::pair<std::string, std::string>>;
    // The variables are cleared before the new ones are set, because an LC_ALL inherited from the
    // machine would override the LC_TIME or LANG a test names. The environment belongs to the
    // whole process, so objects of this class must not overlap except by nesting.
    explicit LocaleEnvironment(const Variables& variables) {
        for (const char* name : Names) {
            // Copied before unsetenv, which may invalidate the pointer from getenv. A variable
            // that is set but empty is saved too, and one that is not set is left out.
            if (const char* old = std::getenv(name); old != nullptr) {
                saved_.emplace_back(name, old);
            }
            unsetenv(name);
        }
        // Only the names listed in Names are cleaned up afterwards; any other would stay set.
        for (const auto& [name, value] : variables) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Unsetting comes first, so a variable that the test set and that did not exist before is gone
    // again.
    ~LocaleEnvironment() {
        for (const char* name : Names) {
            unsetenv(name);
        }
        for (const auto& [name, value] : saved_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // A copy would restore the environment a second time, at the wrong moment.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    // LC_ALL outranks a category's own variable, and LANG applies where neither is set.
    static constexpr const char* Names[] = {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LC_CTYPE", "LANG"};
    Variables saved_;
};

// Loading all categories at once fails when a single one is missing, so a bad LC_MESSAGES or
// LC_CTYPE would wrongly give the C keys. The rows require that only the choice for time counts.
TEST(LcTimeProfile, DefaultReadsTheTimeCategoryOnItsOwn) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingLocales({"en_US.UTF-8", "fi_FI.UTF-8"}));
    struct Row {
        std::string why;
        LocaleEnvironment::Variables variables;
        Keys keys;
    };
    // These two differ in iTime alone, so that key tells whether en_US was really read or C was
    // used in its place.
    const Keys us = {":", "AM", "PM", "1", "0"};
    const Keys c = {":", "AM", "PM", "1", "1"};
    const std::string missing = "xx_XX.UTF-8";
    const std::vector<Row> rows = {
        {"LANG alone", {{"LANG", "fi_FI.UTF-8"}}, {".", "", "", "1", "1"}},
        {"LC_ALL", {{"LC_ALL", "en_US.UTF-8"}}, us},
        {"a missing LC_MESSAGES leaves LANG's time", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", missing}}, us},
        {"a missing LC_CTYPE leaves LANG's time", {{"LANG", "en_US.UTF-8"}, {"LC_CTYPE", missing}}, us},
        {"LC_TIME over a missing LANG", {{"LANG", missing}, {"LC_TIME", "en_US.UTF-8"}}, us},
        {"LC_ALL over LC_TIME", {{"LC_ALL", "en_US.UTF-8"}, {"LC_TIME", "fi_FI.UTF-8"}}, us},
        {"a missing LC_TIME reads as C", {{"LANG", "en_US.UTF-8"}, {"LC_TIME", missing}}, c},
        {"a missing LC_ALL reads as C", {{"LC_ALL", missing}, {"LANG", "en_US.UTF-8"}}, c},
        {"a missing LANG reads as C", {{"LANG", missing}}, c},
        {"nothing set reads as C", {}, c},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Must exist before the profile is constructed, and ends with each pass so that no row
        // sees the variables of another.
        LocaleEnvironment environment(row.variables);
        ExpectKeys(Read(LcTimeProfile()), row.keys);
    }
}

TEST(LcTimeProfile, DefaultLeavesTheProcessLocaleAlone) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingLocales({"fi_FI.UTF-8"}));
    // Names a locale that the process is not expected to be in, so a setlocale(LC_ALL, "") inside
    // the profile would show up in the comparison below.
    LocaleEnvironment environment(LocaleEnvironment::Variables{{"LC_ALL", "fi_FI.UTF-8"}});
    // Kept as a string, since a later setlocale call may overwrite the buffer it returns.
    const std::string before = setlocale(LC_ALL, nullptr);
    ExpectKeys(Read(LcTimeProfile()), {".", "", "", "1", "1"});
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
}

}  // namespace
