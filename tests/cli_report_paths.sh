#!/bin/sh
# Runs horomine-check on the places a report can go, given as a shell gives them: standard output
# or error named as a file, the scenario under its own or another name, dangling and looping
# links, a closed pipe or standard output, names whose bytes are no text. Each case runs twice in
# a folder of its own; each run is held to its exit status, its standard error, the folder's
# entries (nothing else may appear) and the scenario's bytes, and after both runs the file the
# case is about is compared byte for byte, so that a run which spoils the next one shows too.
# Usage: cli_report_paths.sh TOOL DATA_DIR WORK_DIR
set -u
LC_ALL=C
export LC_ALL
rm -rf "$3" && mkdir -p "$3" || exit 1
# Absolute, since every case runs in a folder of its own.
tool=$(realpath "$1") && data=$(realpath "$2") && work=$(realpath "$3") || exit 1
report=$data/clean.expected.report
failures=0

# A name whose bytes are not UTF-8, as Linux allows.
odd=$(printf 'r\377\376.txt')
# A scenario whose report (a line for each of 50,000 castles without a route) is far larger than
# a pipe's buffer, so that the writer is still writing when the reader has gone.
big=$work/big.snr
awk '{ print } /^Shiro \{/ { for (i = 1; i <= 50000; i++) printf "\tX%d, x, HIRAJIRO, 5, 5, " \
    "100, 100, 1000, 1000, 10, 10, 1, 1,NO, 0, 0,NO, 0, 0, D01\r\n", i }' \
    "$data/clean.snr" > "$big" || exit 1
export tool odd big

fail() {
    printf '%s: %s\n' "$name" "$1" >&2
    failures=$((failures + 1))
}

# Starts case $1 in an empty folder of its own that holds scenario.snr, a copy of clean.snr, then
# runs the shell commands $2 there.
begin() {
    name=$1
    mkdir "$work/$name" && cp "$data/clean.snr" "$work/$name/scenario.snr" &&
        cd "$work/$name" && eval "$2" || exit 1
}

# The folder's entries on one line, sorted; a link as NAME->TARGET.
entries() {
    find . -mindepth 1 \( -type l -printf '%P->%l\n' -o -printf '%P\n' \) | sort |
        tr '\n' ' ' | sed 's/ $//'
}

# same_bytes FILE PART...: FILE holds exactly the bytes of the PART files, one after another.
same_bytes() {
    file=$1
    shift
    cat "$@" > "$work/$name.expected"
    cmp -s "$file" "$work/$name.expected" || fail "$file is not the bytes of $*"
}

# run STATUS MESSAGE ENTRIES COMMAND: runs the shell command COMMAND twice, and expects after each
# run the exit status STATUS, nothing on the standard output it did not send elsewhere, on
# standard error the failure heading and MESSAGE (nothing where MESSAGE is empty), the folder's
# ENTRIES, and scenario.snr as it was.
run() {
    if [ -n "$2" ]; then
        printf 'チェックに失敗しました。\n%s\n' "$2" > "$work/$name.expected-err"
    else
        : > "$work/$name.expected-err"
    fi
    for round in 1 2; do
        sh -c "$4" > "$work/$name.out" 2> "$work/$name.err" < /dev/null
        status=$?
        [ "$status" = "$1" ] || fail "run $round: exit status $status, expected $1"
        [ -s "$work/$name.out" ] && fail "run $round: on standard output: $(cat "$work/$name.out")"
        cmp -s "$work/$name.err" "$work/$name.expected-err" ||
            fail "run $round: on standard error: $(cat "$work/$name.err")"
        [ "$(entries)" = "$3" ] || fail "run $round: the folder holds $(entries)"
        cmp -s scenario.snr "$data/clean.snr" || fail "run $round: the scenario was changed"
    done
}

# appends NAME ARGUMENTS: standard output or error, however named, receives the report after
# what the shell's >> file already held, once for each run.
appends() {
    begin "$1" 'printf "what the log held\r\n" > log && cp log "$work/$name.earlier"'
    run 0 "" "log scenario.snr" "\"\$tool\" $2"
    same_bytes log "$work/$name.earlier" "$report" "$report"
}
appends stdout-device-appends '-o /dev/stdout scenario.snr >> log'
appends stderr-device-appends '-o /dev/stderr scenario.snr 2>> log'
appends stdout-descriptor-appends '-o /proc/self/fd/1 scenario.snr >> log'
appends stderr-descriptor-appends '-o /proc/self/fd/2 scenario.snr 2>> log'
appends dash-appends '-o - scenario.snr >> log'
appends file-open-as-stdout-appends '-o log scenario.snr >> log'

# fails NAME SETUP ARGUMENTS MESSAGE [AS]: fails with MESSAGE, and the folder and every file in it
# stay exactly as SETUP left them; the command AS, where given, runs the tool as another user.
fails() {
    begin "$1" "$2"
    before=$(entries)
    find . -type f -exec cat {} + > "$work/$name.before"
    run 2 "$4" "$before" "${5:-} \"\$tool\" $3"
    find . -type f -exec cat {} + > "$work/$name.after"
    same_bytes "$work/$name.after" "$work/$name.before"
}
same="はシナリオファイル「scenario.snr」と同じファイルです。"
fails report-is-the-scenario '' '-o scenario.snr scenario.snr' \
    "レポートファイル「scenario.snr」$same"
fails report-is-a-hard-link-of-the-scenario 'ln scenario.snr other.snr' \
    '-o other.snr scenario.snr' "レポートファイル「other.snr」$same"
fails report-is-a-symbolic-link-to-the-scenario 'ln -s scenario.snr other.snr' \
    '-o other.snr scenario.snr' "レポートファイル「other.snr」$same"
fails report-is-the-scenario-through-a-folder 'mkdir sub' '-o sub/../scenario.snr scenario.snr' \
    "レポートファイル「sub/../scenario.snr」$same"
fails stdout-device-is-the-scenario '' '-o /dev/stdout scenario.snr >> scenario.snr' \
    "レポートファイル「/dev/stdout」$same"
fails stdout-is-the-scenario '' 'scenario.snr >> scenario.snr' \
    "標準出力がシナリオファイル「scenario.snr」と同じファイルです。"
fails dash-is-the-scenario '' '-o - scenario.snr >> scenario.snr' \
    "標準出力がシナリオファイル「scenario.snr」と同じファイルです。"
# Standard output or error that is the scenario, in every format: nothing lands on it. A failure
# message on standard error would, so that one is told by the exit status alone.
stdout_is="標準出力がシナリオファイル「scenario.snr」と同じファイルです。"
fails json-stdout-is-the-scenario '' '--format json scenario.snr >> scenario.snr' "$stdout_is"
fails gnu-stdout-opened-on-the-scenario '' '--format gnu scenario.snr 1<> scenario.snr' \
    "$stdout_is"
fails stderr-is-the-scenario '' 'scenario.snr 2>> scenario.snr' ""
fails gnu-stderr-is-the-scenario '' '--format gnu -o /dev/stderr scenario.snr 2>> scenario.snr' ""
fails stdout-closed '' 'scenario.snr >&-' "レポートを標準出力に書き込めません：ファイル記述子が無効です"
folder="に書き込めません：フォルダーです"
fails report-name-is-the-folder '' '-o . scenario.snr' "レポートファイル「.」$folder"
fails report-name-ends-in-a-slash 'mkdir sub' '-o sub/ scenario.snr' "レポートファイル「sub/」$folder"
fails report-name-ends-in-a-dot 'mkdir sub' '-o sub/. scenario.snr' "レポートファイル「sub/.」$folder"
loop="に書き込めません：シンボリックリンクが多すぎます"
fails link-to-itself 'ln -s loop loop' '-o loop scenario.snr' "レポートファイル「loop」$loop"
fails links-to-each-other 'ln -s b a && ln -s a b' '-o a scenario.snr' "レポートファイル「a」$loop"
fails report-folder-name-is-no-text '' '-o "$odd/report.txt" scenario.snr' \
    "レポートファイル「r\\xFF\\xFE.txt/report.txt」に書き込めません：ファイルまたはフォルダーが見つかりません"
fails scenario-name-is-no-text '' '"$odd"' \
    "シナリオファイル「r\\xFF\\xFE.txt」を開けません：ファイルまたはフォルダーが見つかりません"

# creates NAME SETUP ARGUMENTS ENTRIES FILE: the report lands in FILE, a file that SETUP did not
# make, and the folder then holds ENTRIES.
creates() {
    begin "$1" "$2"
    run 0 "" "$4" "\"\$tool\" $3"
    same_bytes "$5" "$report"
}
creates dangling-link-names-the-file 'ln -s target.txt report.txt' '-o report.txt scenario.snr' \
    'report.txt->target.txt scenario.snr target.txt' target.txt
creates dangling-chain-names-its-last-file 'ln -s b.txt a.txt && ln -s target.txt b.txt' \
    '-o a.txt scenario.snr' 'a.txt->b.txt b.txt->target.txt scenario.snr target.txt' target.txt
creates dangling-link-leads-from-its-own-folder 'mkdir out && ln -s target.txt out/report.txt' \
    '-o out/report.txt scenario.snr' 'out out/report.txt->target.txt out/target.txt scenario.snr' \
    out/target.txt
creates name-that-is-no-text '' '-o "$odd" scenario.snr' "$odd scenario.snr" "$odd"
# A file named like a temporary is no temporary of a run that ended: the scenario of the run, and a
# report written under such a name, stay.
temporary=.hc-0123456789abcdef.tmp
creates scenario-named-like-a-temporary 'cp scenario.snr $temporary' "-o check.txt $temporary" \
    "$temporary check.txt scenario.snr" check.txt
same_bytes $temporary "$data/clean.snr"
creates report-named-like-a-temporary '' \
    "-o $temporary scenario.snr && \"\$tool\" -o check.txt scenario.snr" \
    "$temporary check.txt scenario.snr" $temporary

# A symbolic link in a sticky folder that anyone may write into is followed only where it is the
# running user's or the folder owner's, as Linux's protected_symlinks has it (and whatever that
# setting is here): another user's link there fails the run, and the file it leads to stays. Root
# runs them with links of nobody's, and nobody with one of root's.
if [ "$(id -u)" -eq 0 ]; then
    victim='mkdir victim && printf "config\r\n" > victim/config && mkdir -m 1777 st'
    protected="」は、だれでも書き込めるスティッキーなフォルダーにある、ほかのユーザーのリンクなので、たどりません"
    fails other-users-link-in-a-sticky-folder \
        "$victim && ln -s ../victim/config st/r.txt && chown -h nobody st/r.txt" \
        '-o st/r.txt scenario.snr' \
        "レポートファイル「st/r.txt」に書き込めません：シンボリックリンク「st/r.txt$protected"
    fails own-link-to-other-users-link-in-a-sticky-folder \
        "$victim && ln -s ../victim/config st/r.txt && chown -h nobody st/r.txt &&
         ln -s st/r.txt r.txt" '-o r.txt scenario.snr' \
        "レポートファイル「r.txt」に書き込めません：シンボリックリンク「st/r.txt$protected"
    if command -v setpriv > /dev/null 2>&1; then
        fails root-link-in-a-sticky-folder-of-nobodys \
            "$victim && chown nobody st && ln -s ../victim/config st/r.txt" \
            '-o st/r.txt scenario.snr' \
            "レポートファイル「st/r.txt」に書き込めません：シンボリックリンク「st/r.txt$protected" \
            'setpriv --reuid=nobody --regid=nogroup --clear-groups --'
    fi
    creates own-link-in-a-sticky-folder 'mkdir -m 1777 st && ln -s ../target.txt st/r.txt' \
        '-o st/r.txt scenario.snr' 'scenario.snr st st/r.txt->../target.txt target.txt' target.txt
    creates folder-owners-link-in-a-sticky-folder \
        'mkdir -m 1777 st && chown nobody st && ln -s ../target.txt st/r.txt &&
         chown -h nobody st/r.txt' \
        '-o st/r.txt scenario.snr' 'scenario.snr st st/r.txt->../target.txt target.txt' target.txt
    creates other-users-link-in-a-folder-that-is-not-sticky \
        'mkdir -m 0777 shared && ln -s ../target.txt shared/r.txt && chown -h nobody shared/r.txt' \
        '-o shared/r.txt scenario.snr' \
        'scenario.snr shared shared/r.txt->../target.txt target.txt' target.txt
fi

# A located format's output on standard output, and the report named as that same file: refused,
# so that standard output holds the JSON document alone.
begin json-report-is-stdout ''
refused="レポートファイル「/dev/stdout」は標準出力と同じファイルなので使えません（標準出力には --format json、gnu、tagjump の出力が書かれます）。"
run 2 "" "out.json scenario.snr" "\"\$tool\" --format json -o /dev/stdout scenario.snr > out.json"
printf '{\n  "scenario": "scenario.snr",\n  "status": "failed",\n  "failure": {\n    "message": "%s",\n    "line": null\n  }\n}\n' \
    "$refused" > "$work/$name.json"
same_bytes out.json "$work/$name.json"

# limited NAME ARGUMENTS MESSAGE: standard output is a file under a file size limit; the run
# fails with status 2 and MESSAGE instead of ending silently by SIGXFSZ.
limited() {
    begin "$1" ''
    run 2 "$3" "out.txt scenario.snr" "ulimit -f 8; \"\$tool\" $2 > out.txt"
}
large="ファイルが大きすぎます"
limited text-over-the-size-limit '"$big"' "レポートを標準出力に書き込めません：$large"
limited dash-over-the-size-limit '-o - "$big"' "レポートを標準出力に書き込めません：$large"
limited json-over-the-size-limit '--format json "$big"' "出力を標準出力に書き込めません：$large"
limited gnu-over-the-size-limit '--format gnu "$big"' "出力を標準出力に書き込めません：$large"

# closes NAME ARGUMENTS MESSAGE: the reader of standard output goes after one byte; the run
# fails with status 2 and MESSAGE on standard error.
closes() {
    begin "$1" ''
    run 2 "$3" "scenario.snr" \
        "{ \"\$tool\" $2; echo \$? > ../$1.status; } | head -c 1 > /dev/null; exit \$(cat ../$1.status)"
}
pipe="レポートを標準出力に書き込めません：パイプの読み出し側が閉じられました"
closes closed-pipe '"$big"' "$pipe"
closes closed-pipe-named-as-stdout '-o /dev/stdout "$big"' "$pipe"
closes closed-pipe-as-dash '-o - "$big"' "$pipe"
closes closed-pipe-on-stdout-and-stderr '"$big" 2>&1' ""

if [ "$failures" -ne 0 ]; then
    echo "$failures failed checks" >&2
    exit 1
fi
echo "every report path behaved"
