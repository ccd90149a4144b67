#!/usr/bin/env bash
# The real horomine-checker.exe on a 150 % screen (144 dots per inch) lays itself out for the
# monitor's scale, at 969 × 189 pixels. The scale is the Wine prefix's, set for this run and put
# back after it. (Wine hands every program the real scale; that Windows does so only for this
# one is its manifest's doing, which the window's tests read.)
# program_at_150_percent.sh EMULATOR PROGRAM WORK_DIR
set -uo pipefail
emulator=$1
program=$2
work=$3

caption='カザリオンシナリオ 整合性確認ツール「ほろみねチェッカー」'
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    "$emulator" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
window_shown() { [ -n "$(xdotool search --onlyvisible --name "$caption" 2>/dev/null)" ]; }

rm -rf "$work"
mkdir -p "$work"
cp "$program" "$work/horomine-checker.exe"
"$emulator" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1 || fail "the prefix's scale could not be set"
"$emulator" "$work/horomine-checker.exe" >"$work/program.log" 2>&1 &
pid=$!
for ((tries = 0; tries < 600; tries++)); do
    window_shown && break
    sleep 0.1
done
window_shown || fail "the window did not appear: $(cat "$work/program.log")"
geometry=$(xdotool getwindowgeometry "$(xdotool search --onlyvisible --name "$caption" | head -n 1)")
grep -q 'Geometry: 969x189' <<<"$geometry" || fail "client area is not 969x189: $geometry"
echo "client area at 144 dpi: 969x189"
