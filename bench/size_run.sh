#!/usr/bin/env bash
# Runs horomine-check on three very large scenario files and prints the wall time and peak
# memory (maximum resident set size) of each, as /usr/bin/time -v measures them:
#   stream  SCENARIO_MB of lines that add no row (comments, blank lines, stray keys, Title and
#           BGM lines, sections opened and closed at once) after a small complete scenario:
#           memory stays that of a small file, as the reader holds one chunk and one line;
#   rows    the sample scenario repeated up to SCENARIO_MB: memory grows with the tables;
#   line    a small scenario whose one daimyo name is LINE_MB long;
#   ports   a small scenario whose one TradingPort line is LINE_MB of commas: an entry per comma,
#           so memory is many times the line.
# The files are written to a temporary folder and removed afterwards. Run by hand, not by CTest.
#   bench/size_run.sh [SCENARIO_MB] [LINE_MB]      (defaults 2048 and 100)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
ensure_build_packages
ensure_packages time

scenarioMb=${1:-2048}
lineMb=${2:-100}
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHOROMINE_TESTS=OFF -DHOROMINE_BENCH=OFF \
    >/dev/null
cmake --build "$build" -j"$(jobs)" --target horomine-check >/dev/null
tool="$PWD/$build/horomine-check"

work=$(mktemp -d "${TMPDIR:-/tmp}/horomine-size.XXXXXX")
trap 'rm -rf "$work"' EXIT
bytes=$((scenarioMb * 1024 * 1024))

# A complete little scenario, so that every check runs, then lines that add no row.
{
    cat tests/data/cli/clean.snr
    lines='// comment line\r\n   \t \r\nShiro {\r\n}\r\nUnknown: key, "quoted", fields\r\n'
    lines+='Title: Event\r\nBGM: x\r\n// padding to make the line longer than most real lines\r'
    yes "$(printf "$lines")" |
        head -c "$bytes" || true  # yes ends on the broken pipe
} >"$work/stream.snr"

for _ in $(seq 1000); do cat examples/sample.snr; done >"$work/block.snr"
{
    while cat "$work/block.snr" 2>/dev/null; do :; done | head -c "$bytes" || true
} >"$work/rows.snr"
rm "$work/block.snr"

{
    printf 'Daimyou {\r\nD1, '
    head -c $((lineMb * 1024 * 1024)) /dev/zero | tr '\0' 'n'
    printf '\r\n}\r\n'
    tail -c +1 tests/data/cli/clean.snr
} >"$work/line.snr"

{
    cat tests/data/cli/clean.snr
    printf 'TradingPort {\r\nP'
    head -c $((lineMb * 1024 * 1024)) /dev/zero | tr '\0' ','
    printf '\r\n}\r\n'
} >"$work/ports.snr"

for name in stream rows line ports; do
    size=$(stat -c %s "$work/$name.snr")
    /usr/bin/time -v "$tool" -o "$work/$name.report" "$work/$name.snr" 2>"$work/$name.time" ||
        true
    seconds=$(grep 'Elapsed (wall clock)' "$work/$name.time" | sed 's/.*: //')
    peak=$(grep 'Maximum resident set size' "$work/$name.time" | sed 's/.*: //')
    status=$(grep 'Exit status' "$work/$name.time" | sed 's/.*: //')
    printf '%-7s %6d MiB  wall %-9s peak %7d KiB  exit %s\n' "$name" $((size / 1048576)) \
        "$seconds" "$peak" "$status"
done
