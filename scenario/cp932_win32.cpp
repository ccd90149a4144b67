// CP932 encoding through the Win32 functions for code page 932.
#include <windows.h>

#include <climits>

#include "scenario/check_error.h"
#include "scenario/cp932.h"
#include "scenario/text.h"

namespace {

constexpr UINT kCodePage = 932;

int ToInt(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw CheckError("結果が長すぎて、Shift_JIS（CP932）に変換できません。");
    }
    return static_cast<int>(size);
}

// Converts bytes of a code page to UTF-16; false when they hold an invalid sequence.
bool ToWide(UINT codePage, std::string_view bytes, std::wstring& wide) {
    wide.clear();
    if (bytes.empty()) return true;
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                     ToInt(bytes.size()), nullptr, 0);
    if (length == 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), ToInt(bytes.size()),
                               wide.data(), length) == length;
}

// Converts UTF-16 to CP932 without best-fit substitutes; false when a character has no code.
bool WideToCp932(std::wstring_view wide, std::string& out) {
    out.clear();
    if (wide.empty()) return true;
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                     ToInt(wide.size()), nullptr, 0, nullptr, &usedDefault);
    if (length == 0 || usedDefault) return false;
    out.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), ToInt(wide.size()),
                        out.data(), length, nullptr, &usedDefault);
    return !usedDefault;
}

}  // namespace

struct Cp932Encoder::State {
    std::wstring wide;
};

Cp932Encoder::Cp932Encoder() : state(std::make_unique<State>()) {}
Cp932Encoder::~Cp932Encoder() = default;

std::optional<std::size_t> Cp932Encoder::Encode(std::string_view text, std::string& out) {
    if (ToWide(CP_UTF8, text, state->wide) && WideToCp932(state->wide, out)) return std::nullopt;
    // Find the first character that fails on its own, for the failure's offset.
    std::string piece;
    std::wstring widePiece;
    for (std::size_t i = 0; i < text.size();) {
        std::string_view character = FirstCharacter(text.substr(i));
        std::size_t length = character.size();
        if (!ToWide(CP_UTF8, text.substr(i, length), widePiece) || !WideToCp932(widePiece, piece)) {
            return i;
        }
        i += length;
    }
    return 0;
}
