#!/usr/bin/env bash
# Checks that every .cpp and .hpp of the project is formatted as .clang-format says; names each
# file that is not, with its first difference, and fails if there is one. Changes nothing
# (`clang-format -i FILE` formats a file).
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(scripts/setup.sh format)  # installs it when missing
bad=0
while IFS= read -r -d '' file; do
  if ! out=$("$formatter" --dry-run --Werror "$file" 2>&1); then
    echo "not formatted: $file"
    head -n 3 <<<"$out" | sed 's/^/  /'
    bad=$((bad + 1))
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.hpp')
if ((bad)); then
  echo "$bad file(s) not formatted"
  exit 1
fi
echo "every file is formatted"
