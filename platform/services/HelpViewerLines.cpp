/*
 * Splits incoming bytes at each "\n", carrying an unfinished line, or the fact that one is being
 * skipped, from one call to the next.
 */
#include "platform/services/HelpViewerLines.h"

std::vector<HelpViewerLines::Piece> HelpViewerLines::Add(QByteArrayView data) {
    std::vector<Piece> pieces;
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        const QByteArrayView part = end < 0 ? data : data.first(end);
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
        // Tested before appending, so partial_ never outgrows longest_: with a limit of 4, "abc"
        // then "de" is dropped at once.
        if (!skipping_ && partial_.size() + part.size() > longest_) {
            partial_.clear();
            skipping_ = true;
            pieces.push_back({{}, true});
        }
        if (!skipping_)
            partial_.append(part);
        if (end < 0)
            break;
        if (!skipping_)
            pieces.push_back({std::move(partial_), false});
        partial_.clear();
        skipping_ = false;
    }
    return pieces;
}
