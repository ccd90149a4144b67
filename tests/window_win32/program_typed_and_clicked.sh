#!/usr/bin/env bash
# The real horomine-checker.exe under Wine, driven from outside on a virtual X server as a user
# would: a path typed into the box and "確認" clicked write check.txt beside the program, and
# Notepad comes up on it. Run by with_x_server.sh.
# program_typed_and_clicked.sh EMULATOR PROGRAM DATA_DIR WORK_DIR
set -uo pipefail
emulator=$1
program=$2
data=$3
work=$4

caption='カザリオンシナリオ 整合性確認ツール「ほろみねチェッカー」'
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# Waits up to a minute for a command to succeed; the first window of a new Wine prefix is slow.
wait_for() {
    local tries
    for ((tries = 0; tries < 600; tries++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
only_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
window_shown() { [ -n "$(only_window "$1")" ]; }

rm -rf "$work"
mkdir -p "$work/program"
cp "$program" "$work/program/horomine-checker.exe"
cp "$data/findings.snr" "$work/findings.snr"
scenario=$(winepath -w "$work/findings.snr" 2>/dev/null)
[ -n "$scenario" ] || fail "winepath gave no Windows path for $work/findings.snr"

"$emulator" "$work/program/horomine-checker.exe" >"$work/program.log" 2>&1 &
pids+=($!)
wait_for window_shown "$caption" || fail "the window did not appear"
window=$(only_window "$caption")
geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Geometry: 646x126' <<<"$geometry" || fail "client area is not 646x126: $geometry"

# Into the box (its middle), then onto "確認" (its middle), in client coordinates.
xdotool mousemove --window "$window" 284 52 click 1
xdotool type --delay 5 "$scenario"
xdotool mousemove --window "$window" 264 92 click 1

report="$work/program/check.txt"
wait_for test -s "$report" || fail "no check.txt beside the program"
wait_for cmp -s "$report" "$data/findings.expected.report" ||
    fail "check.txt differs from findings.expected.report: $(cmp "$report" "$data/findings.expected.report")"
wait_for window_shown 'check\.txt' || fail "Notepad did not come up on check.txt"
notepad=$(only_window 'check\.txt')
notepad_pid=$(xdotool getwindowpid "$notepad" 2>/dev/null) && pids+=("$notepad_pid")
echo "check.txt written beside the program; Notepad shows it: $(xdotool getwindowname "$notepad")"
