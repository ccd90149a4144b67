// A system whose iconv cannot convert to CP932: the encoder fails the run with a description of
// its own. This program replaces iconv_open, so it runs apart from the other tests.
#include <errno.h>
#include <iconv.h>

#include <gtest/gtest.h>

#include "scenario/cp932.h"
#include "tests/failure_of.h"

// The executable's own definition is the one the core's call binds to.
extern "C" iconv_t iconv_open(const char*, const char*) noexcept {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

namespace {

TEST(Cp932EncoderWithoutIconv, FailsTheRunWhenIconvCannotConvertToCp932) {
    EXPECT_EQ(FailureOf([] { Cp932Encoder encoder; }),
              "この環境では文字コードUTF-8からCP932への変換が使えないため、結果を書き出せません。");
}

}  // namespace
