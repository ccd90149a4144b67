#!/bin/sh
# Times a whole run of the checker (`horomine-check -o REPORT SCENARIO`) side by side with
# `iconv -f CP932 -t UTF-8 SCENARIO > /dev/null` and `cat SCENARIO > /dev/null` on generated
# scenarios, and prints medians with the smallest and largest times, the ratio of the medians
# check/iconv, MB/s and the peak resident memory.
#
#   bench/compare.sh [FOLDER]      (default folder /tmp/horomine-bench)
#
# RUNS (default 5) timed rounds, in which the three commands take turns, follow one warm-up
# round; ROUTE_SIZES (default "25 100 400") are the route-dense scenarios' sizes in scale units
# (about 0.95 MB each), each timed writing the report file and, for each of FORMATS (default
# "json"), writing that format to /dev/null; SIZES (default "10 100 400") are the realistic
# scenarios' sizes in MB; SHAPES=no
# leaves out the pathological shapes. Files already in the folder are used again. Run by hand, never in CI.
# After the table it prints the machine and, where valgrind is installed and INSTRUCTIONS is not
# "no", the instructions callgrind counts for a whole run of realistic-10: the lines that
# bench/README.md shows with the table.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-/tmp/horomine-bench}
runs=${RUNS:-5}
sizes=${SIZES:-"10 100 400"}
routeSizes=${ROUTE_SIZES:-"25 100 400"}
formats=${FORMATS:-"json"}
shapes=${SHAPES:-yes}
build="$root/build-bench"

mkdir -p "$folder"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHOROMINE_TESTS=OFF >/dev/null
cmake --build "$build" --target horomine-check scenario-gen -j6 >/dev/null
check="$build/horomine-check"
gen="$build/bench/scenario-gen"

# Generates a file unless it is there already: name, then scenario-gen's options.
generate() {
    name=$1
    shift
    [ -s "$folder/$name.snr" ] || "$gen" "$@" --seed 1 -o "$folder/$name.snr"
}

# Wall time of one run of a command in seconds, its output to /dev/null and its exit status not
# looked at.
timed() {
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

# The median of the numbers in a file, one a line.
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# The smallest and the largest of the numbers in a file, one a line: "min–max".
spread() {
    sort -n "$1" | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.3f–%.3f", a, b }'
}

# One row of the table: a file's name and the format of the check (text, the default, writes
# the report file; json and gnu write to standard output, sent to /dev/null). The three commands take turns, one run of each in every round after a
# warm-up round, so that the load of a shared machine falls on all three alike.
row() {
    name=$1
    format=${2:-text}
    file="$folder/$name.snr"
    if [ "$format" = text ]; then
        set -- -o "$folder/$name.report" "$file"
    else
        set -- --format "$format" "$file"
    fi
    bytes=$(stat -L -c %s "$file")
    # The exit status tells a run with findings (1) from a failed one (2), which would time
    # a check that stopped early.
    status=0
    "$check" "$@" >/dev/null 2>&1 || status=$?
    sh -c 'iconv -f CP932 -t UTF-8 "$0" >/dev/null' "$file"
    cat "$file" >/dev/null
    : >"$folder/check.times"
    : >"$folder/iconv.times"
    : >"$folder/cat.times"
    checkKib=0
    i=0
    while [ "$i" -lt "$runs" ]; do
        timed "$check" "$@" >>"$folder/check.times"
        # The peak memory from a run of its own, so that the timed runs carry no wrapper.
        /usr/bin/time -f "%M" -o "$folder/peak" "$check" "$@" >/dev/null 2>&1 || true
        peak=$(tail -1 "$folder/peak")
        [ "$peak" -gt "$checkKib" ] && checkKib=$peak
        timed sh -c 'iconv -f CP932 -t UTF-8 "$0" >/dev/null' "$file" >>"$folder/iconv.times"
        timed sh -c 'cat "$0" >/dev/null' "$file" >>"$folder/cat.times"
        i=$((i + 1))
    done
    # The memory target: the file's size plus 64 MiB, plus the report's UTF-8 size for a report
    # larger than its file.
    reportUtf8=$(iconv -f CP932 -t UTF-8 "$folder/$name.report" | wc -c)
    checkTime=$(median "$folder/check.times")
    iconvTime=$(median "$folder/iconv.times")
    catTime=$(median "$folder/cat.times")
    awk -v name="$name" -v f="$format" -v b="$bytes" -v c="$checkTime" -v i="$iconvTime" \
        -v k="$catTime" -v r="$checkKib" -v s="$status" -v u="$reportUtf8" \
        -v cr="$(spread "$folder/check.times")" -v ir="$(spread "$folder/iconv.times")" 'BEGIN {
        mb = b / 1e6; mib = b / 1048576; target = mib + 64 + (u > b ? u / 1048576 : 0)
        printf "| %s | %s | %.1f | %s | %.3f | %s | %.3f | %s | %.3f | %.2f | %.0f | %.0f | %.0f | %.0f |\n",
            name, f, mb, s, c, cr, i, ir, k, c / i, mb / c, mb / i, r / 1024, target }'
}

generate realistic-10 --shape realistic --scale 10
for size in $sizes; do generate "realistic-$size" --shape realistic --scale "$size"; done
for size in $routeSizes; do generate "route-dense-$size" --shape route-dense --scale "$size"; done
if [ "$shapes" = yes ]; then
    generate route-chain --shape route-chain --scale 1
    generate castles --shape castles --scale 1
    generate variables --shape variables --scale 1
    generate long-message --shape long-message --scale 1
    generate findings --shape findings --scale 4
fi

echo "| File | format | MB | exit | check s | min–max | iconv s | min–max | cat s | check/iconv | check MB/s | iconv MB/s | check peak MiB | target MiB |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for size in $routeSizes; do
    row "route-dense-$size"
    for format in $formats; do row "route-dense-$size" "$format"; done
done
for size in $sizes; do row "realistic-$size"; done
if [ "$shapes" = yes ]; then
    for name in route-chain castles variables long-message findings; do row "$name"; done
fi
rm -f "$folder/peak" "$folder/check.times" "$folder/iconv.times" "$folder/cat.times"

# The machine the table was measured on, and the tree: a build of uncommitted changes says so.
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$root" diff --quiet HEAD 2>/dev/null || commit="$commit with uncommitted changes"
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
memory=$(awk '/^MemTotal/ { printf "%.0f", $2 / 1048576 }' /proc/meminfo)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:FILEPATH=//p' "$build/CMakeCache.txt")
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit, rounds: $runs; $cpu," \
    "$(nproc) processors, $memory GiB of memory; $("$compiler" --version | head -1);" \
    "load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg)."

if [ "${INSTRUCTIONS:-yes}" != no ] && command -v valgrind >/dev/null; then
    instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$check" \
        -o "$folder/realistic-10.report" "$folder/realistic-10.snr" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p')
    awk -v n="$instructions" 'BEGIN {
        printf "Instructions of a whole run of realistic-10 (callgrind): %.0f million.\n", n / 1e6 }'
fi
