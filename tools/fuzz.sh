#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each for a while from its seed corpus in fuzz/corpus/<target>/.
#
#   tools/fuzz.sh                 every target for 5 seconds (the CI smoke)
#   tools/fuzz.sh 600 scene       one target for ten minutes
#
# New inputs go to build/fuzz/corpus/<target>/, never into the seeds; a crash leaves its input in
# build/fuzz/crashes/ and ends the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(save_text template scene tables model_material service_settings remote_config outbox_lines)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p build/fuzz/crashes
status=0
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  log="build/fuzz/$t.log"
  echo "== $t: ${seconds} s"
  rc=0
  "build/fuzz/fuzz/${t}_fuzz" "build/fuzz/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="build/fuzz/crashes/${t}-" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)|runtime error' "$log" || true
  if [ "$rc" -ne 0 ]; then
    echo "$t: failed (exit $rc); see $log and build/fuzz/crashes/" >&2
    status=1
  fi
done
exit "$status"
