#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

// The lines the program and its help viewer (wekkary-help) exchange through
// the viewer's standard input and output. Every line ends with "\n"; its
// fields are separated by single spaces, and the texts among them are
// percent-encoded, so that no text (a keyword the user typed) can hold a
// space or a line feed: one request is always one line of five fields.

// To the viewer: "<seq> <command> <window> <file> <argument>". seq counts the
// requests sent to one viewer from 1; window is the requesting window's
// native id (0 for none); argument is the context number (HELP_CONTEXT, a
// 32-bit number) or the keyword (HELP_PARTIALKEY), empty for other commands.
// The numbers are decimal digits only; a line is at most
// kLongestHelpViewerLine bytes without its "\n".
struct HelpViewerRequest {
    std::uint64_t seq = 0;
    std::uint16_t command = 0;
    std::uint64_t window = 0;
    QByteArray fileName;
    QByteArray argument;
};

inline constexpr qsizetype kLongestHelpViewerLine = 64 * 1024;

QByteArray EncodeHelpViewerRequest(const HelpViewerRequest& request);
// A line without its "\n"; nothing when it is not a request: not five
// fields, a number that is not one or out of its range (seq and window 64
// bits, command 16, a HELP_CONTEXT argument 32), or a text holding a NUL.
std::optional<HelpViewerRequest> DecodeHelpViewerRequest(QByteArrayView line);

// A text as it can go into a message on a terminal: "\" as "\\", a line
// feed as "\n", every other control character (C0, DEL, C1) and every byte
// that is not part of valid UTF-8 as "\xHH".
QByteArray EscapedForMessage(QByteArrayView text);

// From the viewer: "taken <seq>" once it has read request seq, before it
// carries it out; "idle <seq>" when it shows nothing and no box (seq: the
// last request taken), asking to be let go: the program then closes the
// viewer's input, unless it has sent a request since; "stays <seq>" when its
// input ended while it shows a window or a box: it goes on without the
// program and ends when the user has closed the last of them.
struct HelpViewerReply {
    enum class Kind { Taken, Idle, Stays };
    Kind kind = Kind::Taken;
    std::uint64_t seq = 0;
};

QByteArray EncodeHelpViewerReply(const HelpViewerReply& reply);
std::optional<HelpViewerReply> DecodeHelpViewerReply(QByteArrayView line);
