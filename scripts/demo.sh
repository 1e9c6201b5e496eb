#!/usr/bin/env bash
# Set-up, build, create the demo SCADA installation and start Horaxis on it.
#   scripts/demo.sh [--vxdsp] [Horaxis arguments...]
# --vxdsp also opens a stand-in SCADA display window, in which Horaxis lives
# until that window is closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vxdsp=0
if [ "${1:-}" = "--vxdsp" ]; then
  vxdsp=1
  shift
fi
"$root/scripts/setup.sh"
build=${VX_BUILD_DIR:-$root/build}
bin=$build/bin
export WINEPREFIX=${WINEPREFIX:-$root/demo/prefix}
if [ -x "$bin/mkdemo" ]; then
  "$bin/mkdemo" "$WINEPREFIX"
fi
if [ "$vxdsp" = 1 ]; then
  "$bin/vxdsp-window" "Vexora display" >/dev/null &
fi
exec "$bin/Horaxis" "$@"
