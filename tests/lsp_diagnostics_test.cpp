// The diagnostics of a document: findings at their lines, characters that Shift_JIS cannot hold
// at their UTF-16 columns, unreadable lines, a missing table, the wrong encoding, the baseline.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/text_positions.h"

// A failure shows the diagnostic, not its bytes.
void PrintTo(const Diagnostic& diagnostic, std::ostream* out) {
    *out << "{line " << diagnostic.line << ", " << diagnostic.start << "-" << diagnostic.end
         << ", severity " << static_cast<int>(diagnostic.severity) << ", code "
         << diagnostic.code.value_or(0) << diagnostic.codeName << ", " << diagnostic.message;
    // The related places are printed as well, so two diagnostics that differ in nothing but these
    // can be told apart in a failure.
    for (const RelatedPlace& place : diagnostic.related) {
        *out << ", related " << place.line << ":" << place.start << "-" << place.end << " "
             << place.message;
    }
    *out << "}";
}

namespace {

// Starts at column 0 and leaves `codeName` and `related` at their defaults, so an expected value
// built here also states that the diagnostic has neither. Lines and columns count from 0, and
// `end` is the column after the last character.
Diagnostic Warning(std::uint64_t line, std::uint32_t end, int code, std::string message) {
    return {line, 0, end, Severity::kWarning, code, std::move(message)};
}

// Carries no code, unlike a finding of a numbered check. The start is a parameter because an error
// can cover a single character as well as a whole line.
Diagnostic Error(std::uint64_t line, std::uint32_t start, std::uint32_t end, std::string message) {
    return {line, start, end, Severity::kError, std::nullopt, std::move(message)};
}

// Exactly the 20 fields a castle row needs; the last one, D01, is the owner. That leaves D02
// without a castle.
const std::string kShiroRow =
    "\tS01, 一城, HIRAJIRO, 5, 5, 100, 100, 1000, 1000, 10, 10, 1, 1,NO, 0, 0,NO, 0, 0, D01";
const std::string kBushouRow =
    "\tB01, 甲, D01, S01, 50, 50, 50, 50, DAIMYOU, 100, 1000, 100, 1530, 1580, FIXED, 0, 1";

// A scenario whose daimyo D02 has no castle, its lines ended as given.
std::string Scenario(std::string_view lineEnd, std::string_view top = "") {
    // `top` goes in unchanged, so it must bring its own line ends. Each line in it moves the
    // expected line numbers down by one.
    std::string text(top);
    // The elements of the braced list must all deduce to one type, hence `c_str()` on the two
    // strings beside the literals.
    for (std::string_view line :
         {"StartYear: 1560", "Daimyou {", "\tD01, 甲家, B01, S01, 1", "\tD02, 乙家, B01, S01, 1",
          "}", "Shiro {", kShiroRow.c_str(), "}", "ShiroConnect {", "\tS01, S01, LAND, 1", "}",
          "Bushou {", kBushouRow.c_str(), "}"}) {
        text += line;
        // The last line gets its line end too, so the text finishes with an empty line.
        text += lineEnd;
    }
    return text;
}

// The number in brackets is the same 1 that is passed to `Warning` as the code.
const std::string kNoCastle = "[1] 城がない大名: D02  乙家";

TEST(LspDiagnosticsTest, AFindingCoversItsLineWhateverEndsIt) {
    for (std::string_view lineEnd : {"\r\n", "\r", "\n"}) {
        // Gives each line end a printable number, since the characters themselves would not show:
        // 21 for "\r\n", 11 for "\r" and 10 for "\n".
        SCOPED_TRACE(static_cast<int>(lineEnd.size() * 10 + (lineEnd[0] == '\r')));
        EXPECT_EQ(CheckDocument(Scenario(lineEnd), {}),
                  (std::vector<Diagnostic>{Warning(3, 21, 1, kNoCastle)}));
    }
}

TEST(LspDiagnosticsTest, CharactersShiftJisCannotHoldAreErrorsAtTheirUtf16Columns) {
    // 〜 (U+301C) and − (U+2212) look like the characters CP932 has (U+FF5E, U+FF0D); the
    // emoji is a surrogate pair, two code units.
    const std::string top = "//😀〜\r\n//ー−～\r";
    EXPECT_EQ(
        CheckDocument(Scenario("\r\n", top), {}),
        (std::vector<Diagnostic>{
            Error(0, 2, 4, "「😀」は Shift_JIS にない文字です。保存すると「?」になります。"),
            Error(0, 4, 5, "「〜」は Shift_JIS にない文字です。保存すると「?」になります。"),
            Error(1, 3, 4, "「−」は Shift_JIS にない文字です。保存すると「?」になります。"),
            Warning(5, 21, 1, kNoCastle),
        }));
}

TEST(LspDiagnosticsTest, ReadingGoesOnPastEachUnreadableLine) {
    const std::string shortDaimyou =
        "大名（Daimyou）の行にはフィールドが2個必要ですが、1個しかありません。";
    const std::string shortShiro =
        "城（Shiro）の行にはフィールドが20個必要ですが、2個しかありません。";
    // The broken rows stand before the finding's row and after it.
    std::string text = Scenario("\r\n");
    text.insert(text.find("\tD01"), "\tD09\r\n");
    text.insert(text.find("\tS01"), "\tS09, 壊\r\n");
    const std::vector<Diagnostic> diagnostics = CheckDocument(text, {});
    EXPECT_EQ(diagnostics,
              (std::vector<Diagnostic>{Error(2, 0, 4, shortDaimyou), Error(7, 0, 7, shortShiro),
                                       Warning(4, 21, 1, kNoCastle)}));
    // Without the rows a check needs, the diagnostics are the unreadable lines and that failure.
    EXPECT_EQ(CheckDocument("Daimyou {\n\tD01\n}\nShiro {\n\tS09, 壊\n}\n", {}),
              (std::vector<Diagnostic>{
                  Error(1, 0, 4, shortDaimyou),
                  Error(4, 0, 7, shortShiro),
                  Error(0, 0, 9, "シナリオに大名（Daimyou）の行が一つもありません。"),
              }));
}

TEST(LspDiagnosticsTest, TextThatIsNotTheFileInShiftJisIsOneErrorOnTheFirstLine) {
    const std::string wrongEncoding =
        "ファイルが、開いた文字コードでは読めません。Shift_JIS のファイルなら Shift_JIS（CP932）"
        "として開き直してください。UTF-8 で保存されたファイルなら、UTF-8 として開き直してから、"
        "文字コードを Shift_JIS にして保存し直してください。";
    const std::string savedAsUtf8 =
        "UTF-8 で保存されたファイルのようです。エディタで文字コードを Shift_JIS（メモ帳では"
        "「ANSI」）にして保存し直してください。";
    // The first two texts also contain 〜, which alone would be an error at its own column.
    // Expecting a single diagnostic shows that the encoding error replaces the errors for
    // characters. The BOM counts as one UTF-16 unit, so "// ab" ends at 6 there instead of 5.
    const struct {
        const char* name;
        std::string text;
        std::uint32_t end;  // of the first line
        std::string message;
    } kCases[] = {
        {"the editor's U+FFFD", "// ab\n\xEF\xBF\xBD〜\n", 5, wrongEncoding},
        {"bytes it could not decode, passed on", "// ab\n〜\x82\n", 5, wrongEncoding},
        // A file saved as UTF-8 with a BOM, which the editor kept as a character.
        {"the BOM", "\xEF\xBB\xBF// ab\nDaimyou {\n\tD01, 甲家\n}\n", 6, savedAsUtf8},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(CheckDocument(testCase.text, {}),
                  (std::vector<Diagnostic>{Error(0, 0, testCase.end, testCase.message)}));
    }
}

TEST(LspDiagnosticsTest, AMissingTableIsAnErrorOnTheFirstLine) {
    const std::string missing = "シナリオに大名（Daimyou）の行が一つもありません。";
    EXPECT_EQ(CheckDocument("", {}), (std::vector<Diagnostic>{Error(0, 0, 0, missing)}));
    EXPECT_EQ(CheckDocument("//abc\r\n", {}), (std::vector<Diagnostic>{Error(0, 0, 5, missing)}));
}

TEST(LspDiagnosticsTest, TheBaselinesFailureComesFirstAndLeavesTheFindingsShown) {
    BaselineSetting baseline;
    // The text set here is expected back word for word as the message of an error covering the
    // first line, "//x".
    baseline.failure = "ベースライン「known.json」を読めません。";
    EXPECT_EQ(
        CheckDocument(Scenario("\n", "//x\n"), baseline),
        (std::vector<Diagnostic>{Error(0, 0, 3, baseline.failure), Warning(4, 21, 1, kNoCastle)}));
}

TEST(LspDiagnosticsTest, TheChecksOfIdsAreAtTheirFieldsAfterTheOtherDiagnostics) {
    const std::string text = "StartYear: 1560\nDaimyou {\n\tD01, 甲家, B01, S01, 1\n}\nShiro {\n" +
                             kShiroRow + "\n" + kShiroRow +
                             // Unreadable rows, being typed: they may define their ids, and
                             // repeat none.
                             "\n\tS77, 七\n\tS01, 一\n}\nShiroConnect {\n" +
                             "\tS01, \"S55\", LAND, 1\n\tS77, S01, LAND, 1\n" +
                             // Unreadable: the id it names is no finding.
                             "\tS01, S66\n}\nBushou {\n" + kBushouRow + "\n}\n";
    const std::string shortShiro =
        "城（Shiro）の行にはフィールドが20個必要ですが、2個しかありません。";
    // The quote is at column 6, so the range 7 to 10 covers S55 without its quotes. Checks of ids
    // have a `codeName` in place of a number.
    Diagnostic undefined{11, 7, 10, Severity::kInformation, std::nullopt,
                         "[undefined-id] どの行も定義していない ID: S55 城ID", "undefined-id"};
    Diagnostic repeated{6, 1, 4, Severity::kWarning, std::nullopt,
                        "[duplicate-id] 前の行と同じ ID を定義している行: S01 一城（6行目と同じ）",
                        "duplicate-id"};
    repeated.related = {{5, 1, 4, "S01 を最初に定義している行（6行目）"},
                        {6, 1, 4, "S01 をもう一度定義している行（7行目）"}};
    EXPECT_EQ(CheckDocument(text, {}),
              (std::vector<Diagnostic>{
                  Error(7, 0, 7, shortShiro),
                  Error(8, 0, 7, shortShiro),
                  Error(13, 0, 9,
                        "経路（ShiroConnect）の行にはフィールドが3個必要ですが、"
                        "2個しかありません。"),
                  undefined, repeated}));
}

TEST(LspDiagnosticsTest, DiagnosticsBeyondTheLimitAreCountedInOne) {
    std::string text = "//";
    // Each emoji is one error, and the absent daimyo table adds one more, so there are
    // kMaxDiagnostics + 6 in all.
    for (std::size_t i = 0; i < kMaxDiagnostics + 5; ++i) text += "😀";
    const std::vector<Diagnostic> diagnostics = CheckDocument(text, {});
    // Stops the test on a wrong size, because the lines below index into the vector.
    ASSERT_EQ(diagnostics.size(), kMaxDiagnostics);
    // The last slot holds the count, so this is the last real diagnostic. Emoji i starts at 2 + 2
    // * i: two units for "//", then two for each surrogate pair before it.
    EXPECT_EQ(diagnostics[kMaxDiagnostics - 2].start, 2 + 2 * (kMaxDiagnostics - 2));
    // kMaxDiagnostics - 1 are shown, which leaves 7 of the kMaxDiagnostics + 6.
    EXPECT_EQ(diagnostics.back().message, "診断が多すぎるため、あとの 7 件は示していません。");
}

TEST(LspTextPositionsTest, LinesEndAsTheScenariosDo) {
    // "\r\n" ends one line, not two, and "\n\r\n" leaves an empty line between its two ends. The
    // lines are "a", "bc", "d", "" and the emoji.
    const LineIndex lines("a\r\nbc\rd\n\r\n😀");
    ASSERT_EQ(lines.LineCount(), 5u);
    EXPECT_EQ(lines.Line(1), "bc");
    EXPECT_EQ(lines.Line(3), "");
    // Offset 6 is the "d", the first character after the lone "\r" at offset 5.
    EXPECT_EQ(lines.LineOf(6), 2u);
    EXPECT_EQ(Utf16Length(lines.Line(4)), 2u);
    // A line end at the very end of the text opens one more line, which is empty.
    EXPECT_EQ(LineIndex("x\r").LineCount(), 2u);
}

}  // namespace
