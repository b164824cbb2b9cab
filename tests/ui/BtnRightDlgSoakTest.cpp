#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <array>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "platform/components/TBitBtn.h"
#include "platform/components/TEdit.h"
#include "platform/components/TMenuItem.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/WaitFor.h"
#include "ui/TAboutBox.h"
#include "ui/TBtnRightDlg.h"
#include "ui/TForm1.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEKKARY_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WEKKARY_SOAK_ASAN 1
#endif

#ifdef WEKKARY_SOAK_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships no header for it; its AddressSanitizer runtime has the function.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

// Ten thousand OKs of the alarm dialog, each with a fresh mix of good and bad
// entries: the slots, the fields, the error boxes and the dialog's visibility
// follow a model kept here, and the heap does not grow once warmed up.
namespace {

using Slots = std::array<std::string, 5>;

constexpr int Iterations = 10000;
constexpr int WarmUp = 1000;
constexpr int Checkpoint = 1000;
// After the warm-up the figure wanders within about 40 KB (Qt's caches and the
// fields' buffers) with no trend, even over 40000 OKs; anything kept per OK
// adds up over the 9000 that follow: 8 bytes each is already 72 KB.
constexpr long long MaxGrowthBytes = 64 * 1024;

long long HeapBytesInUse() {
#ifdef WEKKARY_SOAK_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// One text typed into a field and what OK makes of it under the default
// settings (12-hour clock, "am" and "pm", ":"): the slot's clock text, or for
// a text that is no time the error box's message.
struct Entry {
    const char* name;
    std::string text;
    bool good;
    std::string result;  // good: the slot's text; bad: the box's message
};

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::vector<Entry> GoodEntries() {
    return {
        {"blank_clears", "", true, ""},
        {"h_mm", "7:30", true, "7:30:00 am"},
        {"single_digit_minute", "7:5", true, "7:05:00 am"},
        {"twenty_four_hour", "19:45", true, "7:45:00 pm"},
        {"seconds_with_zero", "07:05:09", true, "7:05:09 am"},
        {"spaces_and_upper_pm", " 7 : 05 : 09 PM ", true, "7:05:09 pm"},
        {"pm_glued", "7:05pm", true, "7:05:00 pm"},
        {"midnight_am", "12:00 am", true, "12:00:00 am"},
        {"noon", "12:00", true, "12:00:00 pm"},
        {"zero_hour", "0:00", true, "12:00:00 am"},
        {"last_second", "23:59:59", true, "11:59:59 pm"},
        {"leading_zeros", "00000007:05", true, "7:05:00 am"},
        // Past the 255-byte cut the text is never read.
        {"overlong_junk_after_cut", "6:15" + std::string(251, ' ') + "junk", true, "6:15:00 am"},
        // An é whose second byte lies past the cut is dropped whole.
        {"overlong_utf8_split_by_cut", "8:00" + std::string(250, ' ') + "\xC3\xA9", true, "8:00:00 am"},
    };
}

std::vector<Entry> BadEntries() {
    const std::string e200 = Repeat("\xC3\xA9", 200);  // é, two bytes each
    const std::string colon = "\xEF\xBC\x9A";          // the full-width colon
    return {
        {"junk", "abc", false, "'abc' is not a valid time."},
        {"blanks_only", "   ", false, "'   ' is not a valid time."},
        {"hour_out_of_range", "25:00", false, "'25:00' is not a valid time."},
        {"minute_out_of_range", "7:60", false, "'7:60' is not a valid time."},
        {"second_out_of_range", "7:05:60", false, "'7:05:60' is not a valid time."},
        {"pm_after_hour_13", "13:00 PM", false, "'13:00 PM' is not a valid time."},
        {"am_after_hour_0", "0:30 am", false, "'0:30 am' is not a valid time."},
        {"bare_hour", "7", false, "'7' is not a valid time."},
        {"trailing_tab", "7:05\t", false, "'7:05\t' is not a valid time."},
        {"overlong_ascii", std::string(300, 'x'), false, "'" + std::string(254, 'x') + "."},
        {"overlong_utf8", e200, false, "'" + e200.substr(0, 254) + "."},
        {"fullwidth_digits", "\xEF\xBC\x97:\xEF\xBC\x93\xEF\xBC\x90", false,
         "'\xEF\xBC\x97:\xEF\xBC\x93\xEF\xBC\x90' is not a valid time."},
        {"fullwidth_colon", "7" + colon + "30", false, "'7" + colon + "30' is not a valid time."},
        {"multibyte_after_time", "7:30 \xC3\xB1", false, "'7:30 \xC3\xB1' is not a valid time."},
        {"markup", "<b>x</b> &y", false, "'<b>x</b> &y' is not a valid time."},
    };
}

// What the program should hold after each OK, worked out from the entries alone.
struct Model {
    std::array<const Entry*, 5> fields{};
    Slots alarms;
    int boxes = 0;
    bool open = true;
    std::string lastMessage;
    // How many OKs stopped at field 1 to 5, and (last) how many went through.
    std::array<int, 6> endings{};

    void PressOk() {
        for (std::size_t k = 0; k < 5; ++k) {
            const Entry& entry = *fields[k];
            if (!entry.good) {
                ++boxes;
                ++endings[k];
                lastMessage = entry.result;
                open = true;
                return;
            }
            alarms[k] = entry.result;
        }
        ++endings[5];
        open = false;
    }
};

Slots ReadSlots() {
    Slots values;
    for (int k = 1; k <= 5; ++k) values[static_cast<std::size_t>(k - 1)] = ReadAlarmSlot(k);
    return values;
}

std::array<TEdit*, 5> Fields() {
    return {BtnRightDlg->Controls().Edit1, BtnRightDlg->Controls().Edit2, BtnRightDlg->Controls().Edit3,
            BtnRightDlg->Controls().Edit4, BtnRightDlg->Controls().Edit5};
}

// Types a text into the focused control, one key click per character.
// QTest::keyClicks takes ASCII only; each character is sent as the text of
// a key without a code, as an input method delivers it.
void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(0), QString(c), Qt::NoModifier);
}

// A text goes into a field either key by key, into the field entered with Tab
// (which selects the old text, so typing replaces it), or all at once as a
// paste would put it; long texts and those with a tab are always pasted.
void Enter(TEdit* field, const std::string& text, bool byKeys) {
    const QString typed = QString::fromStdString(text);
    bool printable = typed.size() <= 16;
    for (QChar c : typed) printable = printable && c.isPrint();
    if (!byKeys || !printable) {
        field->setText(typed);
        return;
    }
    if (field->hasFocus())
        field->selectAll();
    else
        field->setFocus(Qt::TabFocusReason);
    if (typed.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    TypeText(field, typed);
}

// The offscreen platform warns at every raise of a window; thousands of
// showings would bury any other message.
class QuietRaiseWarnings {
public:
    QuietRaiseWarnings() { previous_ = qInstallMessageHandler(&Filter); }
    ~QuietRaiseWarnings() { qInstallMessageHandler(previous_); }
    QuietRaiseWarnings(const QuietRaiseWarnings&) = delete;
    QuietRaiseWarnings& operator=(const QuietRaiseWarnings&) = delete;

private:
    static inline QtMessageHandler previous_ = nullptr;
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message == QLatin1String("This plugin does not support raise()"))
            return;
        if (previous_) {
            previous_(type, context, message);
            return;
        }
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
};

TEST(BtnRightDlgSoakTest, TenThousandOksKeepEverySlotAndNoMemory) {
    QuietRaiseWarnings quiet;
    ProgramHarness program;
    TestServices& services = program.services;

    const std::vector<Entry> good = GoodEntries();
    const std::vector<Entry> bad = BadEntries();
    const Entry& blank = good[0];
    std::minstd_rand random(20261222u);  // fixed: the same run every time
    std::vector<int> goodTyped(good.size()), badTyped(bad.size());
    const auto pick = [&]() -> const Entry& {
        // Four in five good: all five fields good about one OK in three.
        if (random() % 5 != 0) {
            const std::size_t n = random() % good.size();
            ++goodTyped[n];
            return good[n];
        }
        const std::size_t n = random() % bad.size();
        ++badTyped[n];
        return bad[n];
    };

    program.Run([&](TApplication&) {
        Model model;
        model.fields.fill(&blank);
        model.open = false;
        long long warmedUp = 0;
        int byEnter = 0, shown = 0, boxesShown = 0;
        for (int i = 1; i <= Iterations; ++i) {
            if (!model.open) {
                Form1->SetAlarms1Click(Form1->Controls().SetAlarms1);
                ++shown;
                QApplication::processEvents();  // the activation, mostly without a wait
                ASSERT_TRUE(WaitUntilActive(BtnRightDlg)) << "iteration " << i;
                model.open = true;
            }
            // Each field is retyped half the time; the others keep their text.
            for (std::size_t k = 0; k < 5; ++k) {
                if (random() % 2 != 0)
                    continue;
                model.fields[k] = &pick();
                // Keys cost the most time; one text in four is typed.
                Enter(Fields()[k], model.fields[k]->text, random() % 4 == 0);
            }
            // Enter in a field, or a click on OK.
            if (random() % 2 == 0) {
                TEdit* field = Fields()[random() % 5];
                field->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(field, Qt::Key_Return);
                ++byEnter;
            } else {
                QTest::mouseClick(BtnRightDlg->Controls().OKBtn, Qt::LeftButton);
            }
            model.PressOk();
            QApplication::processEvents();

            auto& calls = services.messageBox.calls;
            const bool boxShown = !calls.empty();
            const bool asModelled =
                ReadSlots() == model.alarms && boxShown == model.open &&
                BtnRightDlg->isVisible() == model.open &&
                (!boxShown || (calls.size() == 1 && calls[0].text.toStdString() == model.lastMessage));
            if (!asModelled) {
                std::string typed;
                for (const Entry* entry : model.fields) typed += std::string(" ") + entry->name;
                SCOPED_TRACE("OK number " + std::to_string(i) + " with the fields" + typed);
                EXPECT_EQ(ReadSlots(), model.alarms);
                EXPECT_EQ(BtnRightDlg->isVisible(), model.open);
                EXPECT_EQ(calls.size(), model.open ? 1u : 0u);
                if (boxShown) {
                    EXPECT_EQ(calls[0].text.toStdString(), model.lastMessage);
                }
                FAIL() << "the OK went otherwise than modelled";
            }
            boxesShown += static_cast<int>(calls.size());
            calls.clear();

            if (i % Checkpoint == 0 || i == Iterations) {
                SCOPED_TRACE("checkpoint at OK " + std::to_string(i));
                ASSERT_EQ(ReadSlots(), model.alarms);
                ASSERT_EQ(boxesShown, model.boxes);
                for (std::size_t k = 0; k < 5; ++k)
                    ASSERT_EQ(Fields()[k]->text().toStdString(), model.fields[k]->text) << "field " << k + 1;
            }
            if (i == WarmUp)
                warmedUp = HeapBytesInUse();
        }
        const long long atEnd = HeapBytesInUse();
        std::printf("heap in use after %d OKs: %lld bytes; after %d: %lld bytes; growth %lld\n", WarmUp,
                    warmedUp, Iterations, atEnd, atEnd - warmedUp);
        std::printf("%d OKs by Enter, dialog shown %d times; first bad field 1-5: %d %d %d %d %d\n", byEnter,
                    shown, model.endings[0], model.endings[1], model.endings[2], model.endings[3],
                    model.endings[4]);
        EXPECT_LE(atEnd - warmedUp, MaxGrowthBytes);
        // The mix must reach every entry and every outcome, or the run proves little.
        for (std::size_t n = 0; n < good.size(); ++n) EXPECT_GT(goodTyped[n], 0) << good[n].name;
        for (std::size_t n = 0; n < bad.size(); ++n) EXPECT_GT(badTyped[n], 0) << bad[n].name;
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_GT(model.endings[k], 100)
                << (k < 5 ? "first bad field " + std::to_string(k + 1) : "all good");
    });
}

}  // namespace
