// The word-at-a-time byte helpers, case by case: every byte position, the bytes at the edges of
// ASCII and of the byte range, and words read at every alignment.
#include "scenario/byte_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr unsigned char kEdgeBytes[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFE, 0xFF};

// The 0x80 mark of byte position i.
std::uint64_t Mark(std::size_t i) { return std::uint64_t{0x80} << (8 * i); }

TEST(ByteScanLoad, PutsByteIAtBitsEightITakingWordsAtAnyAlignment) {
    char buffer[16];
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (unsigned char byte : kEdgeBytes) {
            for (std::size_t i = 0; i < 8; ++i) {
                SCOPED_TRACE(testing::Message()
                             << "offset " << offset << ", byte " << int{byte} << " at " << i);
                for (std::size_t j = 0; j < sizeof buffer; ++j) buffer[j] = static_cast<char>(j);
                buffer[offset + i] = static_cast<char>(byte);
                const std::uint64_t word = byte_scan::Load(buffer + offset);
                for (std::size_t j = 0; j < 8; ++j) {
                    const auto expected = static_cast<unsigned char>(buffer[offset + j]);
                    EXPECT_EQ((word >> (8 * j)) & 0xFF, expected) << "byte " << j;
                }
            }
        }
    }
}

TEST(ByteScanEqual, MarksExactlyTheBytesEqualToTheOneLookedFor) {
    // Every byte value at every position, beside neighbours that carry into or borrow from it
    // in a subtraction: a mark must come from the byte's own value only.
    for (unsigned char wanted : kEdgeBytes) {
        for (unsigned char neighbour : kEdgeBytes) {
            for (int value = 0; value < 256; ++value) {
                for (std::size_t i = 0; i < 8; ++i) {
                    std::uint64_t word = byte_scan::kOnes * neighbour;
                    word &= ~(std::uint64_t{0xFF} << (8 * i));
                    word |= std::uint64_t{static_cast<unsigned char>(value)} << (8 * i);
                    std::uint64_t expected = 0;
                    for (std::size_t j = 0; j < 8; ++j) {
                        const unsigned char at =
                            j == i ? static_cast<unsigned char>(value) : neighbour;
                        if (at == wanted) expected |= Mark(j);
                    }
                    if (byte_scan::Equal(word, wanted) != expected) {
                        ADD_FAILURE() << "wanted " << int{wanted} << ", neighbours "
                                      << int{neighbour} << ", " << value << " at " << i;
                        return;
                    }
                }
            }
        }
    }
}

TEST(ByteScanEqual, MarksRunsAndWholeWords) {
    using byte_scan::Equal;
    EXPECT_EQ(Equal(0, 0x00), byte_scan::kHighBits);
    EXPECT_EQ(Equal(~std::uint64_t{0}, 0xFF), byte_scan::kHighBits);
    EXPECT_EQ(Equal(byte_scan::kHighBits, 0x80), byte_scan::kHighBits);
    EXPECT_EQ(Equal(byte_scan::kLow7, 0x7F), byte_scan::kHighBits);
    EXPECT_EQ(Equal(byte_scan::kLow7, 0xFF), 0u);
    // Bytes 0, 1, 6 and 7 are commas; the others are the bytes on either side of ','.
    const std::string text = ",,+-+-,,";
    EXPECT_EQ(Equal(byte_scan::Load(text.data()), ','), Mark(0) | Mark(1) | Mark(6) | Mark(7));
}

TEST(ByteScanFirstMarked, GivesTheLowestMarkedPosition) {
    for (std::size_t first = 0; first < 8; ++first) {
        SCOPED_TRACE(first);
        EXPECT_EQ(byte_scan::FirstMarked(Mark(first)), first);
        // Every mark above the first leaves it the first.
        std::uint64_t mask = Mark(first);
        for (std::size_t above = first + 1; above < 8; ++above) mask |= Mark(above);
        EXPECT_EQ(byte_scan::FirstMarked(mask), first);
        EXPECT_EQ(byte_scan::FirstMarked(Mark(first) | Mark(7)), first);
    }
}

}  // namespace
