// The failure text of a run: the description of each kind of error and the message around it.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "output/failure_text.h"
#include "scenario/check_error.h"

namespace {

TEST(FailureMessageTest, DescribesEveryKindOfErrorInJapanese) {
    EXPECT_EQ(DescribeFailure(CheckError("3行目：説明")), "3行目：説明");
    EXPECT_EQ(DescribeFailure(std::bad_alloc()), "メモリが足りません。");
    EXPECT_EQ(DescribeFailure(std::logic_error("boom")), "予期しないエラーが起きました（boom）。");
    EXPECT_EQ(FailureMessage("説明"), "チェックに失敗しました。\r\n説明");
}

}  // namespace
