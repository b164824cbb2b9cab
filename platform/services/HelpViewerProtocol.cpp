/*
 * Turns requests and replies into single lines and back, and makes text printable for a terminal.
 * The decoders split a line at its spaces, check the number of fields, then convert the fields,
 * giving nothing at the first failure. The encoders check nothing, and no state is kept between
 * calls.
 */
#include "platform/services/HelpViewerProtocol.h"

#include <QChar>
#include <QList>
#include <limits>

#include "platform/services/IHelpEngine.h"

namespace {

// Digits are checked first because toULongLong alone also takes a sign, as in "+5"; ok then
// catches values beyond 64 bits.
std::optional<std::uint64_t> Number(const QByteArray& field) {
    if (field.isEmpty())
        return std::nullopt;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = field.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

std::optional<QByteArray> Text(const QByteArray& field) {
    QByteArray text = QByteArray::fromPercentEncoding(field);
    // Checked after decoding, since "%00" becomes a NUL only then; it would cut the text short
    // wherever it is read as zero-terminated.
    if (text.contains('\0'))
        return std::nullopt;
    return text;
}

// The length of the valid UTF-8 sequence at the start of text, and the code
// point it encodes; 0 when it is not one (overlong, a surrogate, beyond
// U+10FFFF, cut short).
qsizetype Utf8Sequence(QByteArrayView text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    qsizetype length = 0;
    char32_t lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3fu);
    }
    // lowest refuses overlong forms: e0 80 af has the right shape but decodes to 0x2f, below
    // 0x800.
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

// Both directions use these words, so a new kind needs a case here and an entry in the list
// DecodeHelpViewerReply tries.
QByteArray ReplyName(HelpViewerReply::Kind kind) {
    switch (kind) {
        case HelpViewerReply::Kind::Taken:
            return "taken";
        case HelpViewerReply::Kind::Idle:
            return "idle";
        case HelpViewerReply::Kind::Stays:
            return "stays";
    }
    return {};
}

void AppendByteEscape(QByteArray& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0f];
}

}  // namespace

// The field order must match DecodeHelpViewerRequest. An empty text still keeps its separating
// space, and split keeps empty fields, so the count stays five.
QByteArray EncodeHelpViewerRequest(const HelpViewerRequest& request) {
    return QByteArray::number(static_cast<qulonglong>(request.seq)) + ' ' +
           QByteArray::number(request.command) + ' ' +
           QByteArray::number(static_cast<qulonglong>(request.window)) + ' ' +
           request.fileName.toPercentEncoding() + ' ' + request.argument.toPercentEncoding() + '\n';
}

std::optional<HelpViewerRequest> DecodeHelpViewerRequest(QByteArrayView line) {
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() != 5)
        return std::nullopt;
    const auto seq = Number(fields[0]);
    const auto command = Number(fields[1]);
    const auto window = Number(fields[2]);
    // The range is checked before the cast below, which would otherwise turn command 65536 into 0.
    if (!seq || !command || !window || *command > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    auto fileName = Text(fields[3]);
    auto argument = Text(fields[4]);
    if (!fileName || !argument)
        return std::nullopt;
    // Only checked here: the argument stays text in the request, and whoever uses it converts it
    // again.
    if (*command == HELP_CONTEXT) {
        const auto context = Number(*argument);
        if (!context || *context > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    HelpViewerRequest request;
    request.seq = *seq;
    request.command = static_cast<std::uint16_t>(*command);
    request.window = *window;
    request.fileName = std::move(*fileName);
    request.argument = std::move(*argument);
    return request;
}

QByteArray EscapedForMessage(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Doubled so that a backslash followed by "n" in the text cannot be mistaken for an
        // escaped line feed.
        if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte == '\n') {
            out += "\\n";
            ++i;
        } else if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7f)
                AppendByteEscape(out, byte);
            else
                out += static_cast<char>(byte);
            ++i;
        } else {
            char32_t code = 0;
            const qsizetype length = Utf8Sequence(text.sliced(i), code);
            // Only one byte is escaped before scanning resumes, so c3 followed by "A" gives
            // "\xc3A" and the letter survives. A C1 control takes two rounds: c2 85 is escaped as
            // "\xc2", then 85, which cannot start a sequence, as "\x85".
            if (length == 0 || QChar::category(code) == QChar::Other_Control) {
                AppendByteEscape(out, byte);
                ++i;
                continue;
            }
            out.append(text.sliced(i, length));
            i += length;
        }
    }
    return out;
}

QByteArray EncodeHelpViewerReply(const HelpViewerReply& reply) {
    return ReplyName(reply.kind) + ' ' + QByteArray::number(static_cast<qulonglong>(reply.seq)) + '\n';
}

std::optional<HelpViewerReply> DecodeHelpViewerReply(QByteArrayView line) {
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    const auto seq = Number(fields[1]);
    if (!seq)
        return std::nullopt;
    // The word must match exactly, case included; an unknown one gives nothing.
    for (const auto kind :
         {HelpViewerReply::Kind::Taken, HelpViewerReply::Kind::Idle, HelpViewerReply::Kind::Stays}) {
        if (fields[0] == ReplyName(kind))
            return HelpViewerReply{kind, *seq};
    }
    return std::nullopt;
}
