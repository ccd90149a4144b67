// A document's text edited range by range keeps its bytes, its characters that CP932 lacks and
// its lines as a text made whole would have them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lsp/document_text.h"

namespace {

// The document against one made anew from its text.
void ExpectWhole(const DocumentText& document) {
    // The other document is made from this one's own text, so this holds the bytes, the
    // unencodable characters and the lines to that text but cannot tell whether the text itself is
    // right. A caller that knows the expected text has to compare it as well.
    const DocumentText whole(document.Text());
    EXPECT_EQ(document.Bytes(), whole.Bytes());
    // The sizes are asserted, so a mismatch leaves this function before the loop indexes past the
    // shorter list; the caller goes on.
    ASSERT_EQ(document.Unencodable().size(), whole.Unencodable().size());
    for (std::size_t i = 0; i < whole.Unencodable().size(); ++i) {
        EXPECT_EQ(document.Unencodable()[i].offset, whole.Unencodable()[i].offset);
        EXPECT_EQ(document.Unencodable()[i].length, whole.Unencodable()[i].length);
    }
    ASSERT_EQ(document.Lines().LineCount(), whole.Lines().LineCount());
    for (std::size_t line = 0; line < whole.Lines().LineCount(); ++line) {
        EXPECT_EQ(document.Lines().Line(line), whole.Lines().Line(line));
    }
}

TEST(DocumentTextTest, AnEditReplacesItsRangeAsTheProtocolPlacesIt) {
    struct Case {
        const char* name;
        const char* text;
        TextPosition start;
        TextPosition end;
        const char* inserted;
        const char* edited;
    };
    // Columns count UTF-16 units, not bytes: in "甲乙,S1" the S1 runs from 3 to 5 though the two
    // characters before it take six bytes of UTF-8, and a lone 😀 puts what follows it at 2. Column
    // 2 of "a😀b" falls between the halves of the pair, so the edit lands at 1.
    const Case cases[] = {
        {"an insertion", "ab\r\ncd", {1, 1}, {1, 1}, "X", "ab\r\ncXd"},
        {"a deletion across lines", "ab\r\ncd\r\nef", {0, 1}, {2, 1}, "", "af"},
        {"after full-width text, counted in UTF-16", "甲乙,S1", {0, 3}, {0, 5}, "S2", "甲乙,S2"},
        {"after a surrogate pair", "😀S1", {0, 2}, {0, 4}, "S2", "😀S2"},
        {"within a surrogate pair: its start", "a😀b", {0, 2}, {0, 2}, "X", "aX😀b"},
        {"a character past the line's end: the end", "ab\ncd", {0, 9}, {0, 9}, "X", "abX\ncd"},
        {"a line past the last: the text's end", "ab", {5, 0}, {6, 0}, "\ncd", "ab\ncd"},
        {"an end before the start: the start", "abc", {0, 2}, {0, 1}, "X", "abXc"},
        {"a lone CR ends a line", "ab\rcd", {1, 0}, {1, 1}, "X", "ab\rXd"},
        {"a CR and an LF joined by the edit", "ab\rX\ncd", {1, 0}, {1, 1}, "", "ab\r\ncd"},
        {"a CR LF split by the edit", "ab\r\ncd", {0, 2}, {1, 0}, "\rX\n", "ab\rX\ncd"},
        {"characters CP932 lacks come and go", "a〜b−c", {0, 1}, {0, 2}, "～😀", "a～😀b−c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentText document(c.text);
        document.Edit(c.start, c.end, c.inserted);
        EXPECT_EQ(document.Text(), c.edited);
        ExpectWhole(document);
    }
}

TEST(DocumentTextTest, RandomEditsKeepTheBytesOfTheWholeText) {
    // Each piece is whole UTF-8, so edits join pieces without making broken characters. Separate
    // CR and LF pieces let an edit make or split a CR LF.
    const std::vector<std::string> pieces = {"a", ",", "\r\n", "\r", "\n", "甲", "😀", "〜",
                                             "～", "−", "\t", "\"", "S01", "ｱ", "\xEF\xBF\xBD"};
    // A fixed seed and plain remainders give the same edits on each run.
    std::mt19937 engine(7);
    const auto dice = [&] { return static_cast<std::uint32_t>(engine()); };
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 30; ++i) text += pieces[dice() % pieces.size()];
        DocumentText document(text);
        for (int edit = 0; edit < 10; ++edit) {
            SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(edit));
            const auto count = static_cast<std::uint32_t>(document.Lines().LineCount());
            // The line may be one past the last and the column past the line's end, so clamping is
            // tried too.
            TextPosition start{dice() % (count + 1), dice() % 8};
            // On the same line the end may come before the start.
            TextPosition end{start.line + dice() % 2, dice() % 8};
            std::string inserted;
            for (std::uint32_t i = dice() % 4; i > 0; --i) {
                inserted += pieces[dice() % pieces.size()];
            }
            // Edits pile up on one document, so what one leaves wrong can still show after a later
            // one.
            document.Edit(start, end, inserted);
            ExpectWhole(document);
        }
    }
}

}  // namespace
