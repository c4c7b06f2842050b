# Shared helpers of the project's scripts. Source it; do not run it.
set -euo pipefail

LX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
LX_JOBS="${LX_JOBS:-$(nproc)}"

lx_log() { printf '==> %s\n' "$*" >&2; }

# Installs the Debian packages that are missing; does nothing (fast) when all are there.
lx_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  lx_log "installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if [ ! -f /var/lib/apt/periodic/lx-updated ] || ! apt-cache policy "${missing[0]}" 2>/dev/null | grep -q Candidate; then
    $sudo apt-get update -qq
    $sudo mkdir -p /var/lib/apt/periodic && $sudo touch /var/lib/apt/periodic/lx-updated
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What the native engine, command line and tests need.
LX_NATIVE_PACKAGES=(cmake ninja-build g++ pkg-config python3 clang-format zlib1g-dev rapidjson-dev
  libcli11-dev libgtest-dev libgmock-dev googletest libsqlite3-0 libdeflate-dev)
# The window and the kit.
# xdotool, xwd (x11-apps) and netpbm: the window test clicks and takes screenshots.
LX_QT_PACKAGES=(qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core xvfb xauth x11-utils
  xdotool x11-apps netpbm)
# Tools the interoperability tests compare against.
LX_ZIPTOOL_PACKAGES=(zip unzip p7zip-full libarchive-tools)
# What the benchmarks need besides: GNU time for the peak memory, bc for the ratios.
LX_BENCH_PACKAGES=(time bc)
# The fuzzing build: clang and its runtime libraries (libFuzzer, the sanitizers).
LX_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# The Windows cross-build and Wine (tcl: tclsh generates the SQLite amalgamation).
LX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev tcl)
