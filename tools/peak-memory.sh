#!/usr/bin/env bash
# Peak resident memory of long headless autoplay runs, drawn on the null device, each from a
# fresh data folder with a fixed seed and clock: the figures the memory goals are read from
# (headless at most 50 MB, whatever the length of the run).
#
#   tools/peak-memory.sh [FRAMES...]        default: 20000 40000 60000
#   RAMBLEWICK=build/ci/ramblewick tools/peak-memory.sh 9000
#   NO_DRAW=1 tools/peak-memory.sh          the same runs with --no-draw
#
# Needs GNU time (/usr/bin/time, Debian package "time"). The runs go in parallel; each prints
# its frames, finished stations, peak resident set (GNU time's kilobytes / 1000) and wall time.
set -euo pipefail

cd "$(dirname "$0")/.."
bin=${RAMBLEWICK:-build/release/ramblewick}
limit_mb=${LIMIT_MB:-50}
frames=("$@")
[ ${#frames[@]} -gt 0 ] || frames=(20000 40000 60000)
[ -x "$bin" ] || { echo "peak-memory: no game at $bin (build it, or set RAMBLEWICK)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "peak-memory: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

draw=()
[ -n "${NO_DRAW:-}" ] && draw=(--no-draw)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in "${frames[@]}"; do
    mkdir -p "$work/$n/data"
    /usr/bin/time -f '%M %e' -o "$work/$n/time" "$bin" --headless "${draw[@]}" --autoplay --frames "$n" \
        --seed 5 --data-dir "$work/$n/data" --start-time 1000000 >"$work/$n/out" 2>"$work/$n/err" &
done
wait

over=0
printf '%8s %9s %10s %8s\n' frames stations "peak MB" "wall s"
for n in "${frames[@]}"; do
    read -r kb seconds <"$work/$n/time"
    stations=$(grep -c 'station done' "$work/$n/out" || true)
    mb=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1000 }')
    printf '%8s %9s %10s %8s\n' "$n" "$stations" "$mb" "$seconds"
    awk -v m="$mb" -v l="$limit_mb" 'BEGIN { exit !(m > l) }' && over=1
done
[ $over -eq 0 ] || { echo "peak-memory: over ${limit_mb} MB" >&2; exit 1; }
