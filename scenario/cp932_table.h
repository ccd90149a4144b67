// The decoding table of code page 932, generated from glibc iconv's "CP932" by
// scripts/make_cp932_table.py into scenario/cp932_table.cpp.
#pragma once

#include <cstdint>

// Code point of each byte alone: 0 for a lead byte, 0xFFFF for no character.
extern const std::uint16_t kCp932SingleByte[256];
// For each byte, 0 when it leads no double-byte character, else its row in kCp932DoubleByte
// plus 1.
extern const std::uint8_t kCp932LeadRow[256];
// Code point of each lead byte's row followed by each trail byte: 0 for no character.
extern const std::uint16_t kCp932DoubleByte[60][256];
