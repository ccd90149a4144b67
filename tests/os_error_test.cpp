// The reasons of system errors in failure messages: Japanese only, the system's own text where
// Windows has one.
#include "scenario/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(DescribeOsError, GivesAJapanesePhraseWithoutTheLibrarysEnglishText) {
    struct Case {
        const char* name;
        std::error_code error;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"a common C library error", std::error_code(ENOENT, std::generic_category()),
         "ファイルまたはフォルダーが見つかりません"},
        {"a descriptor that is not open", std::error_code(EBADF, std::generic_category()),
         "ファイル記述子が無効です"},
        {"one that no system has", std::error_code(4000, std::generic_category()),
         "システムエラー 4000"},
    };
    if (kOnWindows) {
        // Windows' own text in the user's language (Japanese here), without its full stop.
        cases.push_back({"a Windows error",
                         std::error_code(kWindowsAccessDenied, std::system_category()),
                         "アクセスが拒否されました"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeOsError(c.error), c.reason);
    }
}

TEST(DescribeOsError, EveryErrorOfTheCLibraryHasWords) {
    // The values the C library describes; it calls the others "Unknown error".
    int known = 0;
    for (int value = 1; value < 1000; ++value) {
        const std::string libraryText = std::strerror(value);
        if (libraryText.starts_with("Unknown error")) continue;
        ++known;
        const std::string reason = DescribeOsError(std::error_code(value, std::generic_category()));
        EXPECT_FALSE(reason.starts_with("システムエラー")) << value << ": " << libraryText;
    }
    // The walk found the library's list.
    EXPECT_GT(known, 30);
}

}  // namespace
