// Conversion between code page 932 (Shift_JIS as Microsoft defines it) and UTF-8: decoding by the
// project's own table on every platform, encoding through the platform (iconv on Linux, the Win32
// conversion functions on Windows).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Turns CP932 bytes into UTF-8. The lone bytes 0x80, 0xA0 and 0xFD to 0xFF are no characters
// of CP932 here, on every platform.
class Cp932Decoder {
public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Replaces out with the UTF-8 text of bytes. On a byte sequence that is not CP932, returns
    // the offset of its first byte (out then holds an unspecified text).
    std::optional<std::size_t> Decode(std::string_view bytes, std::string& out);

private:
    struct State;
    std::unique_ptr<State> state;
};

// Turns UTF-8 text into CP932 bytes. A character that CP932 has twice is written with its IBM
// extension code (0xFA to 0xFC).
class Cp932Encoder {
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // Replaces out with the CP932 bytes of text. On a character that CP932 lacks (or text that
    // is not UTF-8), returns the offset of its first byte in text.
    std::optional<std::size_t> Encode(std::string_view text, std::string& out);

private:
    struct State;
    std::unique_ptr<State> state;
};

// The byte sequence at offset, written for a failure message: "0x81 0x7F".
std::string DescribeBytes(std::string_view bytes, std::size_t offset);
