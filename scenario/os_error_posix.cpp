// The phrases of system errors in the words of Linux and other POSIX systems.
#include <cerrno>

#include "scenario/os_error_platform.h"

namespace {

// Supplies the POSIX side of the error descriptions: the read-only phrase, no system text, and a
// lookup of errno values that std::errc does not name. The describing code asks for the system
// text first and, getting none, searches its own table before it comes here. The lookup compares
// raw numbers, so it first checks that the code's category uses errno values.
struct Phrase {
    // A raw errno value, since these errors have no std::errc condition to compare with.
    int value;
    const char* text;
};

// What POSIX names beyond std::errc, and Linux's own errors, most of which no file call returns
// but every one of which a file system or a driver may pass on.
constexpr Phrase kPhrases[] = {
    {EDQUOT, "ディスクの使用量の上限（クォータ）を超えました"},
    {ESTALE, "ファイルの参照が古くなりました（ネットワークのファイルシステム）"},
    {EMULTIHOP, "マルチホップは使えません"},
#ifdef __linux__
    {EUCLEAN, "ファイルシステムの構造が壊れています"},
    {EREMOTEIO, "リモートの装置で読み書きのエラーが起きました"},
    {ENOMEDIUM, "メディアが入っていません"},
    {EMEDIUMTYPE, "メディアの種類が違います"},
    {ENOKEY, "必要な鍵がありません（暗号化されたファイル）"},
    {EKEYEXPIRED, "鍵の期限が切れています"},
    {EKEYREVOKED, "鍵が無効にされています"},
    {EKEYREJECTED, "鍵が受け付けられませんでした"},
    {ENOTBLK, "ブロックデバイスではありません"},
    {EBADFD, "ファイル記述子の状態が正しくありません"},
    {ECOMM, "送信の途中で通信エラーが起きました"},
    {ESHUTDOWN, "接続の送信側が閉じられました"},
    {EHOSTDOWN, "ホストが停止しています"},
    {EREMOTE, "リモートのオブジェクトです"},
    {ENONET, "ネットワークにつながっていません"},
    {ENOTUNIQ, "ネットワーク上の名前が一意ではありません"},
    {EREMCHG, "リモートのアドレスが変わりました"},
    {ETOOMANYREFS, "参照が多すぎます"},
    {ESOCKTNOSUPPORT, "このソケットの種類には対応していません"},
    {EPFNOSUPPORT, "このプロトコルファミリーには対応していません"},
    {EUSERS, "ユーザーが多すぎます"},
    {ERESTART, "中断されたシステムコールをやり直す必要があります"},
    {ESTRPIPE, "ストリームのパイプのエラーです"},
    {ERFKILL, "無線が無効にされているので実行できません"},
    {EHWPOISON, "メモリのページにハードウェアのエラーがあります"},
    {ENOPKG, "必要なパッケージが入っていません"},
    {ELIBACC, "必要な共有ライブラリにアクセスできません"},
    {ELIBBAD, "共有ライブラリが壊れています"},
    {ELIBSCN, "共有ライブラリの .lib セクションが壊れています"},
    {ELIBMAX, "リンクする共有ライブラリが多すぎます"},
    {ELIBEXEC, "共有ライブラリは直接実行できません"},
    {ECHRNG, "チャンネル番号が範囲の外です"},
    {EL2NSYNC, "レベル 2 が同期していません"},
    {EL3HLT, "レベル 3 が停止しています"},
    {EL3RST, "レベル 3 がリセットされました"},
    {ELNRNG, "リンク番号が範囲の外です"},
    {EUNATCH, "プロトコルのドライバーがつながっていません"},
    {ENOCSI, "CSI 構造体がありません"},
    {EL2HLT, "レベル 2 が停止しています"},
    {EBADE, "交換が正しくありません"},
    {EBADR, "要求の記述子が正しくありません"},
    {EXFULL, "交換がいっぱいです"},
    {ENOANO, "アノードがありません"},
    {EBADRQC, "要求のコードが正しくありません"},
    {EBADSLT, "スロットが正しくありません"},
    {EBFONT, "フォントファイルの形式が正しくありません"},
    {EADV, "アドバタイズのエラーです"},
    {ESRMNT, "リモートのマウントのエラーです"},
    {EDOTDOT, "RFS のエラーです"},
    {ENOTNAM, "XENIX の名前付きファイルではありません"},
    {ENAVAIL, "XENIX のセマフォがありません"},
    {EISNAM, "名前付きの種類のファイルです"},
#endif
};

}  // namespace

// The shared phrase table stores this array's address, so the array needs external linkage, which
// a namespace-scope const does not have by default.
extern const char kReadOnlyFileSystemPhrase[] = "読み取り専用のファイルシステムです";

// Always empty, which sends every error on to the phrase tables.
std::optional<std::string> SystemDescription(const std::error_code&) { return std::nullopt; }

// Expects errors that the std::errc table has already failed to match. ESTALE, for example, passes
// through that table unmatched and finds its phrase here.
const char* PlatformPhrase(const std::error_code& error) {
    // Both categories hold errno's values here.
    if (error.category() != std::generic_category() && error.category() != std::system_category()) {
        // In another category the same number can mean something unrelated, so it must not reach
        // the comparison below.
        return nullptr;
    }
    for (const Phrase& known : kPhrases) {
        if (error.value() == known.value) return known.text;
    }
    // Null lets the caller fall back to the text with the number.
    return nullptr;
}
