#!/usr/bin/env bash
# Checks that every .cpp and .hpp of the project is formatted as .clang-format says; names each
# file that is not, with its first difference, and fails if there is one. Changes nothing
# (`clang-format -i FILE` formats a file).
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(scripts/setup.sh format)  # installs it when missing
# Each file is checked on its own; the files are shared out over the machine's cores.
# A file's report is written at once, so that reports of files checked together never mix.
check_one() {
  if ! out=$("$1" --dry-run --Werror "$2" 2>&1); then
    printf 'not formatted: %s\n%s\n' "$2" "$(head -n 3 <<<"$out" | sed 's/^/  /')"
  fi
}
export -f check_one
report=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.hpp' |
           xargs -0 -r -n 16 -P "$(nproc)" bash -c 'for f; do check_one "$0" "$f"; done' "$formatter")
if [ -n "$report" ]; then
  echo "$report"
  echo "$(grep -c '^not formatted: ' <<<"$report") file(s) not formatted"
  exit 1
fi
echo "every file is formatted"
