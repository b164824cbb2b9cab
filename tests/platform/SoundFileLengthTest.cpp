/*
 * Assembles tiny Ogg and WAV files byte by byte, writes them to the temporary folder and compares
 * what SoundFileLength reads from their headers with a length worked out by hand. The builders
 * nest: Put writes the numbers, OpusHead makes a packet, OggPage wraps it, and Wav makes a whole
 * file. The payloads are no real audio, so a length can come only from the header fields and
 * sizes. Files that give no length must yield nullopt rather than zero.
 */
#include "platform/services/SoundFileLength.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Appends the low bytes of value, least significant first, as both formats store numbers. For
// example, 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
}

// One Ogg page holding one packet (the checksum is not read).
std::string OggPage(std::uint64_t granule, const std::string& packet) {
    std::string page = "OggS";
    page += '\0';  // version
    page += '\0';  // header type
    Put(page, granule, 8);
    Put(page, 1, 4);  // stream serial number
    Put(page, 0, 4);  // page sequence number
    Put(page, 0, 4);  // checksum
    page += '\1';
    // With a single segment the packet's length is its one lacing value, so a packet must stay
    // under 255 bytes: 255 would mean that it continues. The Opus header takes 19.
    page += static_cast<char>(packet.size());
    return page + packet;
}

std::string OpusHead(std::uint16_t preSkip) {
    std::string head = "OpusHead";
    head += '\1';  // version
    head += '\2';  // channels
    Put(head, preSkip, 2);
    Put(head, 44100, 4);  // the input's rate, not the granule's
    Put(head, 0, 2);
    head += '\0';
    return head;
}

std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames, bool withData = true) {
    std::string fmt;
    Put(fmt, 1, 2);  // PCM
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    Put(fmt, rate * channels * 2, 4);
    Put(fmt, channels * 2, 2);
    Put(fmt, 16, 2);
    std::string body = "WAVE";
    body += "LIST";  // a chunk before the format, as some tools write
    // RIFF chunks start at even offsets, so a size of 3 is followed by 4 bytes. A reader that
    // skips only 3 would miss the format chunk.
    Put(body, 3, 4);
    body += std::string(4, 'x');  // 3 bytes and the pad byte
    body += "fmt ";
    Put(body, fmt.size(), 4);
    body += fmt;
    if (withData) {
        body += "data";
        Put(body, frames * channels * 2, 4);
        body += std::string(frames * channels * 2, '\0');
    }
    std::string file = "RIFF";
    // The RIFF size counts all that follows it, the WAVE tag included.
    Put(file, body.size(), 4);
    return file + body;
}

class SoundFileLengthTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path =
            fs::temp_directory_path() / ("wekkary-length-" + std::to_string(getpid()) + "-" + name);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned. The process id in the name keeps parallel runs apart.
        std::ofstream(path, std::ios::binary) << bytes;
        written_.push_back(path);
        return path.string();
    }
    void TearDown() override {
        for (const fs::path& path : written_) fs::remove(path);
    }
    std::vector<fs::path> written_;
};

TEST_F(SoundFileLengthTest, ReadsTheLengthFromTheHeaders) {
    struct Row {
        const char* name;
        std::string bytes;
        std::optional<milliseconds> length;
    };
    // Worked lengths: 12001 granules at 48 kHz are 250.02 ms, so 251. The mono file has 22050 data
    // bytes at 44100 bytes per second, so 500 ms. The stereo one has 24604 bytes at 176400 per
    // second, 139.48 ms, so 140.
    const std::string opusHead = OggPage(0, OpusHead(312));
    const std::vector<Row> table = {
        {"opus: granule less pre-skip at 48 kHz, rounded up", opusHead + OggPage(312 + 12001, "audio"),
         milliseconds(251)},
        {"opus: a last page that ends no packet is passed over",
         opusHead + OggPage(312 + 48000, "audio") + OggPage(UINT64_MAX, "more"), milliseconds(1000)},
        {"ogg with only its header page", opusHead, std::nullopt},
        {"ogg of another codec", OggPage(0, "\x80theora") + OggPage(4800, "video"), std::nullopt},
        {"wav: data bytes over bytes per second, chunks skipped", Wav(22050, 1, 11025), milliseconds(500)},
        {"wav: stereo 44.1 kHz", Wav(44100, 2, 6151), milliseconds(140)},
        {"wav without data", Wav(22050, 1, 0, false), std::nullopt},
        {"wav of no length", Wav(22050, 1, 0), std::nullopt},
        {"a file of another kind", "not a sound at all", std::nullopt},
        {"an empty file", "", std::nullopt},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(SoundFileLength(Write(std::to_string(i), table[i].bytes)), table[i].length);
    }
    EXPECT_EQ(SoundFileLength((fs::temp_directory_path() / "wekkary-no-such-sound.oga").string()),
              std::nullopt);
}

// The theme's own bell, Ogg Vorbis: 6151 frames at 44.1 kHz.
TEST_F(SoundFileLengthTest, TheThemesBell) {
    const std::string bell = "/usr/share/sounds/freedesktop/stereo/bell.oga";
    if (!fs::exists(bell))
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    // 6151 / 44100 s is 139.48 ms, rounded up as in the stereo WAV row above.
    EXPECT_EQ(SoundFileLength(bell), milliseconds(140));
}

}  // namespace
