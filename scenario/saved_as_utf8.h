// What a scenario saved as UTF-8 is told: one text that every front end shows.
#pragma once

#include <string_view>

// Follows the failure of a line that CP932 cannot read but UTF-8 can (ReadsAsUtf8), in the window
// and on the command line, and is the language server's error where the editor's text begins
// with the UTF-8 BOM. Notepad calls the system's code page, CP932 on a Japanese Windows, "ANSI".
inline constexpr std::string_view kSavedAsUtf8 =
    "UTF-8 で保存されたファイルのようです。エディタで文字コードを Shift_JIS（メモ帳では「ANSI」）"
    "にして保存し直してください。";
