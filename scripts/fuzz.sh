#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/, with clang, in the sanitized build's folder
# build-sanitize/) and runs them all at once, each for SECONDS (default 30), under the address and
# undefined-behaviour sanitizers.
# Usage: scripts/fuzz.sh [seconds]
# Each target starts from its seeds in tests/fuzz/corpus/<target>/ and keeps what it finds in
# build-sanitize/corpus/<target>/ (the seeds are never written). A crash fails the run: its
# report is printed and its input kept in build-sanitize/artifacts/<target>/ (replay it by
# passing the file to build-sanitize/fuzz/<target>).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
dir=$(scripts/setup.sh fuzz)
export UBSAN_OPTIONS=print_stacktrace=1

names=()
pids=()
for src in tests/fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  mkdir -p "$dir/corpus/$name" "$dir/artifacts/$name" "$dir/logs"
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$dir/artifacts/$name/")
  [ -f "tests/fuzz/$name.dict" ] && args+=(-dict="tests/fuzz/$name.dict")
  "$dir/fuzz/$name" "${args[@]}" "$dir/corpus/$name" "tests/fuzz/corpus/$name" \
    >"$dir/logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$dir/logs/$name.log"
  if wait "${pids[$i]}"; then
    echo "$name: no crash; $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" || true)," \
      "$(grep -o 'cov: [0-9]*' "$log" | tail -n1)"
  else
    failed=1
    echo "$name: FAILED (full log: $log)"
    # The report from its first line (libFuzzer's lines before it are progress).
    first=$(grep -n -m1 -E '^fuzz check failed|^==[0-9]+==|runtime error:|^ERROR: libFuzzer' \
              "$log" | cut -d: -f1 || true)
    sed -n "${first:-1},$((${first:-1} + 60))p" "$log"
  fi
done
exit "$failed"
