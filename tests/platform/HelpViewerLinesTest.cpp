/*
 * Checks how bytes from a stream are cut into lines under a length limit, and how text is escaped
 * before it goes into a message. Framed feeds an input to a new HelpViewerLines in pieces of a
 * chosen size and joins what each Add returns, so the same expected list can be compared across
 * piece sizes. An overlong line must come out as a single dropped marker, and reading resumes
 * after its line feed.
 */
#include "platform/services/HelpViewerLines.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "platform/services/HelpViewerProtocol.h"

namespace {

using Piece = HelpViewerLines::Piece;

// A line as it is delivered: its text without the line feed, and the dropped flag false.
Piece Line(const char* text) {
    return {QByteArray(text), false};
}

// Stands for an overlong line, of which no text is kept.
const Piece kDropped{{}, true};

// The input arrives in pieces of every size from 1 byte to all at once; the
// lines are the same whatever the pieces.
std::vector<Piece> Framed(const QByteArray& input, qsizetype longest, qsizetype pieceSize) {
    HelpViewerLines lines(longest);
    std::vector<Piece> framed;
    for (qsizetype at = 0; at < input.size(); at += pieceSize) {
        // The last piece may be shorter, and sliced() must stay within the input: 9 bytes in
        // pieces of 8 give 8 and then 1.
        auto pieces = lines.Add(QByteArrayView(input).sliced(at, std::min(pieceSize, input.size() - at)));
        framed.insert(framed.end(), pieces.begin(), pieces.end());
    }
    return framed;
}

TEST(HelpViewerLines, ALineLongerThanTheLongestIsDroppedWholeAndReportedOnce) {
    const QByteArray eight(8, 'x');
    struct Case {
        const char* what;
        QByteArray input;
        std::vector<Piece> expected;
    };
    // The limit is 8 bytes, line feed not counted, and "1 3 0 F " is exactly 8. After eight x's
    // the next byte is the ninth, so the rest up to the line feed is dropped with it and must not
    // surface as a request.
    const Case cases[] = {
        {"lines", "1 3 0 F \n\n2 3 0 F \n", {Line("1 3 0 F "), Line(""), Line("2 3 0 F ")}},
        {"a line not yet ended is no line", "1 3 0 F \n2 3", {Line("1 3 0 F ")}},
        {"a line of the longest length", eight + "\n", {Line("xxxxxxxx")}},
        {"one byte too long, and the tail that would have been a request",
         eight + "1 3 0 F \n2 3 0 F \n",
         {kDropped, Line("2 3 0 F ")}},
        {"one byte too long, then its line feed", eight + "y\nok\n", {kDropped, Line("ok")}},
        {"too long and not ended", eight + eight + eight, {kDropped}},
        {"two long lines", eight + "y\n" + eight + "z\n", {kDropped, kDropped}},
    };
    for (const Case& c : cases) {
        // 8 ends a piece right at the limit, 9 just past it, and 64 takes each input whole.
        for (const qsizetype pieceSize : {1, 3, 8, 9, 64}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(pieceSize));
            EXPECT_EQ(Framed(c.input, 8, pieceSize), c.expected);
        }
    }
}

TEST(HelpViewerLines, TheLongestLineIs64KiB) {
    const QByteArray request = "1 3 0 WEKKARY.HLP \n";
    // The limit is inclusive: a line of exactly that length is kept, and the request after it is
    // still read.
    EXPECT_EQ(
        Framed(QByteArray(kLongestHelpViewerLine, 'x') + "\n" + request, kLongestHelpViewerLine, 4096),
        (std::vector<Piece>{{QByteArray(kLongestHelpViewerLine, 'x'), false}, Line("1 3 0 WEKKARY.HLP ")}));
    // 69,632 bytes of filler ending in a request: dropped whole.
    EXPECT_EQ(Framed(QByteArray(69632, 'x') + request, kLongestHelpViewerLine, 4096),
              (std::vector<Piece>{kDropped}));
}

TEST(HelpViewerProtocol, MessagesEscapeEveryControlCharacter) {
    struct Case {
        QByteArray text;
        QByteArray escaped;
    };
    // The line feed has a short form; other escaped bytes become \x and two lowercase hex digits.
    // A backslash is doubled, so real text cannot be mistaken for an escape. The literals with
    // "2J" are split because C++ would otherwise read the 2 as part of the hex escape.
    const Case cases[] = {
        {"WEKKARY.HLP clock", "WEKKARY.HLP clock"},
        {"a\\b", "a\\\\b"},
        {"line\nfeed", "line\\nfeed"},
        {"carriage\rreturn", "carriage\\x0dreturn"},
        {"\x1b[2J", "\\x1b[2J"},
        {QByteArray("nul\0", 4), "nul\\x00"},
        {"\t\x7f", "\\x09\\x7f"},
        // UTF-8 text stays; a C1 control (CSI, U+009B) does not.
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b"
         "2J"},
        // Bytes that are not UTF-8: a lone continuation, an overlong form, a
        // sequence cut short, a surrogate.
        {"\x80\xff", "\\x80\\xff"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(EscapedForMessage(c.text), c.escaped);
    }
}

}  // namespace
