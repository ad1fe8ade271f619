#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [release|sanitize|fuzz|format]
# Each kind installs only what it needs. release: GCC, optimised (build/). sanitize: clang with
# the address and undefined-behaviour sanitizers and libFuzzer's coverage, every test and the
# fuzz targets (build-sanitize/); its warnings are clang's, as errors. fuzz: the fuzz targets
# only, in the same folder with the same options, so one build serves both. format: only the
# formatter, built nothing.
# Everything it says goes to stderr: one line of the build's progress, and on failure its first
# error; the build tool's whole output is kept in the build folder's build.log. Stdout gets only
# the build folder (for format: the formatter's command), on its last line.
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."

# Debian 12's clang, and its runtimes of the same version.
llvm=14
kind=${1:-release}
# What every build kind configures with: the compiler, the libraries the host and the tests link,
# and the fonts data/fonts.ini names. The DejaVu fonts are among the fallbacks fontconfig lists
# for characters the role fonts lack; WenQuanYi Micro Hei draws Japanese, Chinese and Korean,
# and Symbola the pictographs (the visual styles' choices on the theme options page).
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev nlohmann-json3-dev
          libutfcpp-dev libutf8proc-dev libfreetype-dev libcairo2-dev libjpeg-dev libpng-dev
          libfontconfig-dev fonts-league-spartan fonts-inter fonts-jetbrains-mono fonts-dejavu-core
          fonts-wqy-microhei fonts-symbola)
# QR codes: the host makes them with libqrencode, and the tests read painted ones back with zbar.
packages+=(libqrencode-dev libzbar-dev)
# The approved pictures of the tests are kept in a few dozen colours (libimagequant).
packages+=(libimagequant-dev)
# The host's HTTP client (libcurl), its WebSocket client and the local test service (Boost.Beast),
# and their TLS (OpenSSL; the test service makes its certificate with it).
packages+=(libcurl4-openssl-dev libboost-dev libssl-dev)
# Song archives (the play links' songs) are read and written with libzip.
packages+=(libzip-dev)
# The host renders the 3D stage offscreen with OpenGL on Mesa's software rasteriser (OSMesa).
packages+=(libosmesa6-dev)
case "$kind" in
  release) packages+=(libbenchmark-dev) ;;
  # -fsanitize=fuzzer,address,undefined links clang's own runtimes (no benchmarks here).
  # Its programs link with lld: the sanitized test programs are some 400 MB each, which the
  # default linker takes several times as long over.
  sanitize | fuzz) packages+=("clang-$llvm" "libclang-rt-$llvm-dev" "lld-$llvm") ;;
  format) packages=("clang-format-$llvm") ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # The package tool's own words go to a log, shown only when it fails.
  apt_log=$(mktemp)
  if ! { "${sudo_cmd[@]}" apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"; } \
       >"$apt_log" 2>&1; then
    echo "Installing the packages failed; the package tool said:"
    tail -n 30 "$apt_log"
    rm -f "$apt_log"
    exit 1
  fi
  rm -f "$apt_log"
fi

if [ "$kind" = format ]; then
  echo "clang-format-$llvm" >&3
  exit 0
fi
targets=()
case "$kind" in
  release) dir=build; args=(-DCMAKE_BUILD_TYPE=Release) ;;
  # At -O1 with line tables only (QLV_FUZZ adds them): a report names each line, and the
  # build is a fraction of full debug information's size and time.
  sanitize | fuzz) dir=build-sanitize
        args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG"
              -DCMAKE_CXX_COMPILER="clang++-$llvm" -DQLV_SANITIZE=ON -DQLV_FUZZ=ON -DQLV_BENCH=OFF
              -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
        if [ "$kind" = fuzz ]; then targets=(--target fuzz); fi ;;
esac
# The build tool's words go to a log in the build folder; the terminal gets one line of progress
# with the counts, and on failure the log's first error.
log="$dir/build.log"
mkdir -p "$dir"
: >"$log"

# Reads the build tool's words, keeps them in the log and shows "[done/all]" on one line.
progress() {
  local line counts=
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([1-9][0-9]*)/([0-9]+)\] ]]; then
      counts="${BASH_REMATCH[1]} of ${BASH_REMATCH[2]}"
      [ -t 2 ] && printf '\rBuilding %s: %s steps' "$dir" "$counts"
    fi
  done
  if [ -n "$counts" ]; then
    [ -t 2 ] && printf '\r'
    printf 'Building %s: %s steps\n' "$dir" "$counts"
  fi
  return 0
}

# Shows the log's first error with what leads up to it, and what to do about a killed compiler.
first_error() {
  local at
  at=$( (grep -n -m1 -E 'error:|Error:|CMake Error|Killed signal' "$log" || grep -n -m1 -E '^FAILED:' "$log") |
        cut -d: -f1)
  at=${at:-1}
  echo "The build failed; its first error (the whole log: $log):"
  sed -n "$((at > 3 ? at - 3 : 1)),$((at + 20))p" "$log"
  if grep -q -E 'Killed signal terminated program|fatal error: Killed' "$log"; then
    local used=${QLV_JOBS:-$(($(nproc) + 2))}
    echo "The compiler was killed, most likely for lack of memory: QLV_JOBS=N caps the build's"
    echo "parallel jobs (this build ran up to $used): QLV_JOBS=$((used > 3 ? used / 2 : 1)) ./run.sh"
  fi
}

status=0
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${args[@]}" 2>&1 | progress || status=$?
fi
# QLV_JOBS caps the build's parallel jobs (the build tool's own default otherwise).
jobs=()
[ -n "${QLV_JOBS:-}" ] && jobs=("$QLV_JOBS")
if ((status == 0)); then
  cmake --build "$dir" --parallel "${jobs[@]}" "${targets[@]}" 2>&1 | progress || status=$?
fi
if ((status != 0)); then
  first_error
  exit "$status"
fi
echo "$dir" >&3
