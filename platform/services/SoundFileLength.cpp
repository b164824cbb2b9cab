#include "platform/services/SoundFileLength.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

// Both ends of the file are enough: an Ogg stream's rate is in its first page
// and its length in its last; a WAV file's headers come first.
constexpr std::size_t EndBytes = 64 * 1024;
// Longer than any alert sound; a larger figure is taken for a broken file.
constexpr std::uint64_t LongestMs = 60 * 1000;

std::uint64_t Little(const std::vector<char>& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool Has(const std::vector<char>& bytes, std::size_t at, std::string_view text) {
    return at + text.size() <= bytes.size() && std::string_view(bytes.data() + at, text.size()) == text;
}

std::optional<std::chrono::milliseconds> Milliseconds(std::uint64_t units, std::uint64_t perSecond) {
    if (perSecond == 0 || units == 0 || units / perSecond > LongestMs / 1000)
        return std::nullopt;
    return std::chrono::milliseconds((units * 1000 + perSecond - 1) / perSecond);
}

std::optional<std::chrono::milliseconds> OggLength(const std::vector<char>& head,
                                                   const std::vector<char>& tail) {
    // The first packet, after the first page's header and segment table.
    if (head.size() < 27)
        return std::nullopt;
    const std::size_t packet = 27 + static_cast<unsigned char>(head[26]);
    std::uint64_t rate = 0;
    std::uint64_t preSkip = 0;
    if (Has(head, packet, "\x01vorbis") && packet + 16 <= head.size()) {
        rate = Little(head, packet + 12, 4);
    } else if (Has(head, packet, "OpusHead") && packet + 12 <= head.size()) {
        rate = 48000;  // Opus counts at 48 kHz whatever the input rate was
        preSkip = Little(head, packet + 10, 2);
    } else {
        return std::nullopt;
    }
    // The granule position of the last page that ends a packet.
    for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (!Has(tail, at, "OggS") || tail[at + 4] != 0)
            continue;
        const std::uint64_t granule = Little(tail, at + 6, 8);
        if (granule == UINT64_MAX)
            continue;
        return granule > preSkip ? Milliseconds(granule - preSkip, rate) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> WavLength(const std::vector<char>& head) {
    std::uint64_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= head.size();) {
        const std::uint64_t size = Little(head, at + 4, 4);
        if (Has(head, at, "fmt ") && at + 20 <= head.size())
            byteRate = Little(head, at + 16, 4);
        if (Has(head, at, "data"))
            return byteRate ? Milliseconds(size, byteRate) : std::nullopt;
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::chrono::milliseconds> SoundFileLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return std::nullopt;
    auto read = [&in](std::streamoff from, std::size_t count) {
        std::vector<char> bytes(count);
        in.seekg(from);
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        in.clear();
        return bytes;
    };
    const std::size_t whole = static_cast<std::size_t>(size);
    const std::vector<char> head = read(0, std::min(whole, EndBytes));
    if (Has(head, 0, "OggS")) {
        const std::size_t tailBytes = std::min(whole, EndBytes);
        return OggLength(head, read(size - static_cast<std::streamoff>(tailBytes), tailBytes));
    }
    if (Has(head, 0, "RIFF") && Has(head, 8, "WAVE"))
        return WavLength(head);
    return std::nullopt;
}
