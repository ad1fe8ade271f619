#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. --sanitize: the same under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
kind=release
[ "${1:-}" = "--sanitize" ] && kind=sanitize
dir=$(scripts/setup.sh "$kind")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
