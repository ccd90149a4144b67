// Describes an operating system error in Japanese, for failure messages.
#include "scenario/os_error.h"

#include <cerrno>
#include <optional>

#include "scenario/os_error_platform.h"

namespace {

struct Phrase {
    std::errc condition;
    const char* text;
};

constexpr Phrase kPhrases[] = {
    {std::errc::no_such_file_or_directory, "ファイルまたはフォルダーが見つかりません"},
    {std::errc::permission_denied, "アクセスが拒否されました"},
    {std::errc::operation_not_permitted, "この操作は許可されていません"},
    {std::errc::is_a_directory, "フォルダーです"},
    {std::errc::not_a_directory, "パスの途中がフォルダーではありません"},
    {std::errc::filename_too_long, "パスが長すぎます"},
    {std::errc::no_space_on_device, "ディスクの空き容量が足りません"},
    {std::errc::read_only_file_system, kReadOnlyFileSystemPhrase},
    {std::errc::device_or_resource_busy, "ほかのプログラムが使用中です"},
    {std::errc::text_file_busy, "ほかのプログラムが使用中です"},
    {std::errc::too_many_files_open, "開いているファイルが多すぎます"},
    {std::errc::too_many_files_open_in_system, "開いているファイルが多すぎます"},
    {std::errc::not_enough_memory, "メモリが足りません"},
    {std::errc::io_error, "読み書きの途中でエラーが起きました"},
    {std::errc::invalid_argument, "パスの形式が正しくありません"},
    {std::errc::too_many_symbolic_link_levels, "シンボリックリンクが多すぎます"},
    {std::errc::file_exists, "同じ名前のファイルがすでにあります"},
    {std::errc::directory_not_empty, "フォルダーが空ではありません"},
    {std::errc::file_too_large, "ファイルが大きすぎます"},
    {std::errc::broken_pipe, "パイプの読み出し側が閉じられました"},
};

}  // namespace

std::string DescribeOsError(const std::error_code& error) {
    if (std::optional<std::string> system = SystemDescription(error)) return *system;
    for (const Phrase& known : kPhrases) {
        if (error == known.condition) return known.text;
    }
    return "システムエラー " + std::to_string(error.value());
}

std::error_code LastOsError() { return std::error_code(errno, std::generic_category()); }
