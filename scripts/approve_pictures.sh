#!/usr/bin/env bash
# Paints every screen again and approves what changed: the pictures of every run (the demo and
# each tests/scenarios/*.scn), or of the runs named (`scripts/approve_pictures.sh demo course`),
# become their approved copies in tests/pictures/. A picture within the tolerance of its approved
# copy is left as it is, so that only what truly changed shows in the commit's diff; the pictures
# of a scenario that is no longer there go.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(scripts/setup.sh release)
if (($#)); then
  runs=("$@")
  all=()
else
  runs=(demo)
  for scn in tests/scenarios/*.scn; do runs+=("$(basename "$scn" .scn)"); done
  all=(--all)
fi
filter="^scenario\.($(IFS='|'; echo "${runs[*]}"))(\.songs)?$"
# The runs must pass: the pictures of a session that went wrong are not approved.
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" -R "$filter" >&2
"$dir/tests/picture_check" approve tests/pictures "$dir/scenario-out" "${all[@]}" "${runs[@]}"
