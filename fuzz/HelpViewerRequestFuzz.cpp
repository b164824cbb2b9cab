// Fuzz target for the help viewer's request lines: the framing of its input
// into lines and the request decoder.
//
// The first byte of an input sets the size of the pieces in which the rest
// arrives (1 to 256 bytes), so that lines are cut at every place. Lines are
// framed with a limit of 512 bytes, so that overlong lines are common. The
// properties are:
//   - the framing gives the same lines, and drops the same lines, whatever the
//     pieces: the same as cutting the whole input at each "\n" and dropping
//     each line longer than the limit (the unended last one is no line);
//   - a decoded request holds no NUL, its context (HELP_CONTEXT) is a 32-bit
//     number, and it encodes to one line that decodes to the same request;
//   - a line escaped for a message holds no control character and is valid
//     UTF-8.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/services/HelpViewerLines.h"
#include "platform/services/HelpViewerProtocol.h"
#include "platform/services/IHelpEngine.h"

namespace {

constexpr qsizetype kLongest = 512;

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// The lines of the whole input, cut at each "\n", overlong ones dropped.
std::vector<HelpViewerLines::Piece> Expected(QByteArrayView data) {
    std::vector<HelpViewerLines::Piece> pieces;
    for (qsizetype end = data.indexOf('\n'); end >= 0; end = data.indexOf('\n')) {
        const QByteArrayView line = data.first(end);
        data = data.sliced(end + 1);
        if (line.size() > kLongest)
            pieces.push_back({{}, true});
        else
            pieces.push_back({line.toByteArray(), false});
    }
    if (data.size() > kLongest)
        pieces.push_back({{}, true});
    return pieces;
}

void CheckRequest(const QByteArray& line) {
    const auto request = DecodeHelpViewerRequest(line);
    if (!request)
        return;
    if (request->fileName.contains('\0') || request->argument.contains('\0'))
        Fault("a decoded text holds a NUL");
    if (request->command == HELP_CONTEXT) {
        bool ok = false;
        request->argument.toUInt(&ok);
        if (!ok)
            Fault("a context that is no 32-bit number was taken");
    }
    const QByteArray encoded = EncodeHelpViewerRequest(*request);
    if (encoded.count('\n') != 1 || !encoded.endsWith('\n'))
        Fault("a request encodes to other than one line");
    const auto again = DecodeHelpViewerRequest(QByteArrayView(encoded).chopped(1));
    if (!again || again->seq != request->seq || again->command != request->command ||
        again->window != request->window || again->fileName != request->fileName ||
        again->argument != request->argument)
        Fault("a request does not survive encoding");
}

void CheckEscaped(const QByteArray& line) {
    const QByteArray escaped = EscapedForMessage(line);
    const QString text = QString::fromUtf8(escaped);
    // Bytes that are not valid UTF-8 come back as replacement characters.
    if (text.toUtf8() != escaped)
        Fault("an escaped text is not valid UTF-8");
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control)
            Fault("an escaped text holds a control character");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const qsizetype pieceSize = 1 + data[0];
    const QByteArrayView input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    HelpViewerLines lines(kLongest);
    std::vector<HelpViewerLines::Piece> framed;
    for (qsizetype at = 0; at < input.size(); at += pieceSize) {
        auto pieces = lines.Add(input.sliced(at, std::min(pieceSize, input.size() - at)));
        framed.insert(framed.end(), pieces.begin(), pieces.end());
    }
    if (framed != Expected(input))
        Fault("the framing depends on the pieces or differs from cutting at each line feed");
    for (const HelpViewerLines::Piece& piece : framed) {
        if (piece.dropped)
            continue;
        CheckRequest(piece.line);
        CheckEscaped(piece.line);
    }
    return 0;
}
