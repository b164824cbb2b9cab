#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "platform/services/HelpViewerProtocol.h"

// Cuts the help viewer's input into lines as it arrives, in pieces of any
// size. A line longer than the longest allowed is dropped whole: what came of
// it is not kept, the rest of it up to its "\n" is skipped, and it is reported
// once, when it passes the limit, so that no tail of it is taken for a line of
// its own. A line not ended when the input ends is no line.
class HelpViewerLines {
public:
    explicit HelpViewerLines(qsizetype longest = kLongestHelpViewerLine) : longest_(longest) {}

    struct Piece {
        QByteArray line;       // without its "\n"; empty for a dropped line
        bool dropped = false;  // a line longer than the longest
        bool operator==(const Piece&) const = default;
    };

    // The lines that the data ends, in order, and each line it makes too long.
    std::vector<Piece> Add(QByteArrayView data);

private:
    const qsizetype longest_;
    QByteArray partial_;     // the start of a line not yet ended
    bool skipping_ = false;  // within a dropped line, until its "\n"
};
