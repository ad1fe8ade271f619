#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [release|sanitize|clang|fuzz]
# clang: the same build with clang (build-clang/); fuzz: the fuzz targets only (build-fuzz/).
# Everything it says goes to stderr (so a failing build shows its errors); stdout gets only the
# build folder, on its last line.
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          libutfcpp-dev libfreetype-dev fonts-dejavu-core fonts-league-spartan fonts-inter
          fonts-jetbrains-mono libcairo2-dev libjpeg-dev pkg-config
          clang clang-format libclang-rt-14-dev libfuzzer-14-dev python3-pil)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

kind=${1:-release}
targets=()
case "$kind" in
  release) dir=build; args=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) dir=build-sanitize; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLV_SANITIZE=ON) ;;
  # clang: unoptimised, as its warnings do not depend on the level and it builds in half the time
  clang) dir=build-clang; args=(-DCMAKE_CXX_COMPILER=clang++) ;;
  fuzz) dir=build-fuzz; targets=(--target fuzz)
        args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQLV_FUZZ=ON) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${args[@]}"
fi
# QLV_JOBS caps the build's parallel jobs (the build tool's own default otherwise).
jobs=()
[ -n "${QLV_JOBS:-}" ] && jobs=("$QLV_JOBS")
cmake --build "$dir" --parallel "${jobs[@]}" "${targets[@]}"
echo "$dir" >&3
