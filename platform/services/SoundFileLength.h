#pragma once

#include <chrono>
#include <optional>
#include <string>

// How long a sound file plays, from its headers alone (Ogg Vorbis, Ogg Opus,
// WAV), rounded up to the millisecond. Nothing when the file cannot be read or
// is of another kind.
std::optional<std::chrono::milliseconds> SoundFileLength(const std::string& path);
