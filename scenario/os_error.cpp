// Describes an operating system error in Japanese, for failure messages.
#include "scenario/os_error.h"

#include <cerrno>
#include <optional>

#include "scenario/os_error_platform.h"

namespace {

// Turns an error_code into one Japanese phrase by trying sources in a fixed order: the system's
// own text, the table here keyed by std::errc, the platform's extra phrases, and last the bare
// number. The first source that answers ends the search, so the number appears only when the
// others have nothing. The table is constant and the lookup changes no state. LastOsError supplies
// codes in the generic category, which the table can match on every platform.
struct Phrase {
    // Held as a portable condition rather than an errno number, so one entry can match codes of
    // different categories that map to the same condition.
    std::errc condition;
    // Points at a string with static lifetime and is never null in this table, so it can be turned
    // into a std::string without a check.
    const char* text;
};

// A phrase for every error that std::errc names, the errors of the C library that POSIX lists.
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
    {std::errc::bad_file_descriptor, "ファイル記述子が無効です"},
    {std::errc::interrupted, "シグナルで中断されました"},
    {std::errc::resource_unavailable_try_again, "一時的に使えません"},
    {std::errc::operation_would_block, "一時的に使えません"},
    {std::errc::no_such_device_or_address, "装置またはアドレスがありません"},
    {std::errc::no_such_device, "装置がありません"},
    {std::errc::cross_device_link, "ファイルシステムをまたいでリンクや移動はできません"},
    {std::errc::too_many_links, "リンクが多すぎます"},
    {std::errc::value_too_large, "値が大きすぎて扱えません"},
    {std::errc::invalid_seek, "この種類のファイルでは読み書きの位置を動かせません"},
    {std::errc::inappropriate_io_control_operation, "この装置には使えない操作です"},
    {std::errc::no_lock_available, "ロックを掛けられません"},
    {std::errc::resource_deadlock_would_occur, "デッドロックになるので実行できません"},
    {std::errc::function_not_supported, "この機能はシステムにありません"},
    {std::errc::not_supported, "この操作には対応していません"},
    {std::errc::operation_not_supported, "この操作には対応していません"},
    {std::errc::bad_address, "アドレスが正しくありません"},
    {std::errc::bad_message, "データが壊れています"},
    {std::errc::timed_out, "時間切れになりました"},
    {std::errc::operation_canceled, "操作が取り消されました"},
    {std::errc::operation_in_progress, "操作はまだ終わっていません"},
    {std::errc::connection_already_in_progress, "操作はすでに進んでいます"},
    {std::errc::state_not_recoverable, "回復できない状態です"},
    {std::errc::owner_dead, "ロックを持っていたプロセスが終了しました"},
    {std::errc::argument_list_too_long, "引数が長すぎます"},
    {std::errc::executable_format_error, "実行できる形式のファイルではありません"},
    {std::errc::no_child_process, "子プロセスがありません"},
    {std::errc::no_such_process, "プロセスがありません"},
    {std::errc::argument_out_of_domain, "数値が関数の定義域の外です"},
    {std::errc::result_out_of_range, "結果が範囲の外です"},
    {std::errc::illegal_byte_sequence, "文字として読めないバイト列です"},
    {std::errc::identifier_removed, "識別子が削除されました"},
    {std::errc::no_message, "求める種類のメッセージがありません"},
    {std::errc::no_message_available, "データがありません"},
    {std::errc::no_stream_resources, "ストリームの資源が足りません"},
    {std::errc::not_a_stream, "ストリームではありません"},
    {std::errc::stream_timeout, "タイマーが時間切れになりました"},
    {std::errc::no_link, "リンクが切れています"},
    {std::errc::protocol_error, "プロトコルのエラーです"},
    {std::errc::no_buffer_space, "バッファーの空きが足りません"},
    {std::errc::not_a_socket, "ソケットではありません"},
    {std::errc::destination_address_required, "宛先のアドレスが必要です"},
    {std::errc::message_size, "メッセージが長すぎます"},
    {std::errc::wrong_protocol_type, "ソケットとプロトコルの種類が合いません"},
    {std::errc::no_protocol_option, "このプロトコルにはないオプションです"},
    {std::errc::protocol_not_supported, "このプロトコルには対応していません"},
    {std::errc::address_family_not_supported, "このアドレスファミリーには対応していません"},
    {std::errc::address_in_use, "アドレスはすでに使われています"},
    {std::errc::address_not_available, "そのアドレスは使えません"},
    {std::errc::network_down, "ネットワークが停止しています"},
    {std::errc::network_unreachable, "ネットワークに到達できません"},
    {std::errc::network_reset, "ネットワークが接続をリセットしました"},
    {std::errc::connection_aborted, "接続が中断されました"},
    {std::errc::connection_reset, "接続が相手からリセットされました"},
    {std::errc::already_connected, "すでに接続されています"},
    {std::errc::not_connected, "接続されていません"},
    {std::errc::connection_refused, "接続が拒否されました"},
    {std::errc::host_unreachable, "ホストに到達できません"},
};

}  // namespace

// The result is an owned string and is never left empty for want of a match: a code that no source
// knows still gets the numbered text.
std::string DescribeOsError(const std::error_code& error) {
    // This comes first so that a Windows error keeps the system's more exact wording even where
    // std::errc has a matching condition. An empty optional means there is no such text, and the
    // search goes on.
    if (std::optional<std::string> system = SystemDescription(error)) return *system;
    // A linear scan where the first match wins. Some conditions may share one errno value, as
    // resource_unavailable_try_again and operation_would_block do on Linux; their entries carry
    // the same words, so their order doesn't matter. Keep that true when changing either one.
    for (const Phrase& known : kPhrases) {
        // This compares an error_code with an error_condition, so the categories decide whether
        // they are equivalent; it is not a plain comparison of numbers. ENOENT in the generic
        // category matches no_such_file_or_directory, for example.
        if (error == known.condition) return known.text;
    }
    // Null means no phrase and must be tested before the return, since a std::string can't be
    // built from a null pointer.
    if (const char* phrase = PlatformPhrase(error)) return phrase;
    // Only the value is shown, not its category. A generic code of 0 matches nothing above on
    // POSIX and gives "システムエラー 0".
    return "システムエラー " + std::to_string(error.value());
}

// Call this right after the failing call, because a later library call may overwrite errno. The
// generic category marks the value as a C library error; under the system category, Windows would
// look the same number up as one of its own error codes.
std::error_code LastOsError() { return std::error_code(errno, std::generic_category()); }
