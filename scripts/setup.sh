#!/usr/bin/env bash
# Installs what the build, the demo and the tests need (only when missing),
# then configures and builds into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  libshp-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxcb1-dev libx11-dev
  xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-liberation poppler-utils
  postgresql python3
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql
)
# The sanitizer build (scripts/test.sh --sanitize) needs clang and its runtimes.
if [[ -n ${VX_SANITIZE:-} ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${VX_BUILD_DIR:-$root/build}
jobs=${VX_JOBS:-$(nproc)}
if [[ -n ${VX_SANITIZE:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVX_BUILD_FUZZERS=ON -DVX_BUILD_BENCH=OFF >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs"
