#!/bin/sh
# Times a whole run of the checker (`horomine-check -o REPORT SCENARIO`) side by side with
# `iconv -f CP932 -t UTF-8 SCENARIO > /dev/null` and `cat SCENARIO > /dev/null` on generated
# scenarios, and prints medians, the ratio check/iconv, MB/s and the peak resident memory.
#
#   bench/compare.sh [FOLDER]      (default folder /tmp/horomine-bench)
#
# RUNS (default 5) timed runs of each command follow one warm-up run; SIZES (default
# "10 100 400") are the realistic scenarios' sizes in MB; SHAPES=no leaves out the
# pathological shapes. Files already in the folder are used again. Run by hand, never in CI.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-/tmp/horomine-bench}
runs=${RUNS:-5}
sizes=${SIZES:-"10 100 400"}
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

# Prints "median-seconds peak-KiB" of RUNS runs of a command after one warm-up run; the
# command's standard output goes to /dev/null, and its exit status is not looked at.
measure() {
    "$@" >/dev/null 2>&1 || true
    i=0
    : >"$folder/times"
    while [ "$i" -lt "$runs" ]; do
        /usr/bin/time -f "%e %M" -o "$folder/one" "$@" >/dev/null 2>&1 || true
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        echo "$start $end $(cut -d' ' -f2 "$folder/one" | tail -1)" >>"$folder/times"
        i=$((i + 1))
    done
    awk '{ print $2 - $1, $3 }' "$folder/times" | sort -n |
        awk -v n="$runs" '{ t[NR] = $1; if ($2 > m) m = $2 } END { print t[int((n + 1) / 2)], m }'
}

row() {
    name=$1
    file="$folder/$name.snr"
    bytes=$(stat -c %s "$file")
    # The exit status tells a run with findings (1) from a failed one (2), which would time
    # a check that stopped early.
    status=0
    "$check" -o "$folder/$name.report" "$file" >/dev/null 2>&1 || status=$?
    set -- $(measure "$check" -o "$folder/$name.report" "$file")
    checkTime=$1
    checkKib=$2
    set -- $(measure sh -c 'iconv -f CP932 -t UTF-8 "$0" >/dev/null' "$file")
    iconvTime=$1
    set -- $(measure sh -c 'cat "$0" >/dev/null' "$file")
    catTime=$1
    awk -v name="$name" -v b="$bytes" -v c="$checkTime" -v i="$iconvTime" -v k="$catTime" \
        -v r="$checkKib" -v s="$status" 'BEGIN {
        mb = b / 1e6; mib = b / 1048576
        printf "| %s | %.1f | %s | %.3f | %.3f | %.3f | %.2f | %.0f | %.0f | %.0f | %.0f |\n",
            name, mb, s, c, i, k, c / i, mb / c, mb / i, r / 1024, mib + 64 }'
}

generate realistic-10 --shape realistic --scale 10
for size in $sizes; do generate "realistic-$size" --shape realistic --scale "$size"; done
if [ "$shapes" = yes ]; then
    generate route-chain --shape route-chain --scale 1
    generate castles --shape castles --scale 1
    generate variables --shape variables --scale 1
    generate long-message --shape long-message --scale 1
fi

echo "| File | MB | exit | check s | iconv s | cat s | check/iconv | check MB/s | iconv MB/s | check peak MiB | file + 64 MiB |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for size in $sizes; do row "realistic-$size"; done
if [ "$shapes" = yes ]; then
    for name in route-chain castles variables long-message; do row "$name"; done
fi
rm -f "$folder/times" "$folder/one"
