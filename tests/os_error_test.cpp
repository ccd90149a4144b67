// The reasons of system errors in failure messages: Japanese only, the system's own text where
// Windows has one.
#include "scenario/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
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
        {"one the phrases do not name", std::error_code(EDOM, std::generic_category()),
         "システムエラー " + std::to_string(EDOM)},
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

}  // namespace
