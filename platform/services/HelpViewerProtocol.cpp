/*
 * Turns help requests and replies into text lines and back. The encoders append the line feed; the
 * decoders expect it already removed and return nothing for a malformed line, so a caller gets a
 * whole message or none. Number checks the numeric fields for both decoders.
 */
#include "platform/services/HelpViewerProtocol.h"

#include <QList>
#include <limits>

namespace {

// Takes digits only, because toULongLong alone would also accept a sign such as "+5".
// 18446744073709551616 passes the digit loop but exceeds 64 bits, so ok turns false.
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

}  // namespace

QByteArray EncodeHelpViewerRequest(const HelpViewerRequest& request) {
    return QByteArray::number(static_cast<qulonglong>(request.seq)) + ' ' +
           QByteArray::number(request.command) + ' ' +
           QByteArray::number(static_cast<qulonglong>(request.window)) + ' ' +
           request.fileName.toPercentEncoding() + ' ' + request.argument.toPercentEncoding() + '\n';
}

std::optional<HelpViewerRequest> DecodeHelpViewerRequest(QByteArrayView line) {
    // split keeps empty parts: a line ending in a space still has its fifth field, an empty
    // argument, while a doubled space adds a sixth and is refused.
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() != 5)
        return std::nullopt;
    const auto seq = Number(fields[0]);
    const auto command = Number(fields[1]);
    const auto window = Number(fields[2]);
    // The range is checked before the narrowing cast below, where 65537 would become 1, which is
    // HELP_CONTEXT.
    if (!seq || !command || !window || *command > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    HelpViewerRequest request;
    request.seq = *seq;
    request.command = static_cast<std::uint16_t>(*command);
    request.window = *window;
    request.fileName = QByteArray::fromPercentEncoding(fields[3]);
    request.argument = QByteArray::fromPercentEncoding(fields[4]);
    return request;
}

QByteArray EncodeHelpViewerReply(const HelpViewerReply& reply) {
    const QByteArray kind = reply.kind == HelpViewerReply::Kind::Taken ? "taken" : "idle";
    return kind + ' ' + QByteArray::number(static_cast<qulonglong>(reply.seq)) + '\n';
}

std::optional<HelpViewerReply> DecodeHelpViewerReply(QByteArrayView line) {
    const QList<QByteArray> fields = line.toByteArray().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    const auto seq = Number(fields[1]);
    if (!seq)
        return std::nullopt;
    if (fields[0] == "taken")
        return HelpViewerReply{HelpViewerReply::Kind::Taken, *seq};
    if (fields[0] == "idle")
        return HelpViewerReply{HelpViewerReply::Kind::Idle, *seq};
    return std::nullopt;
}
