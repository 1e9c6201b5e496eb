#!/usr/bin/env bash
# Set-up, build, create the demo SCADA installation and start Horaxis on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${VX_BUILD_DIR:-$root/build}
bin=$build/bin
export WINEPREFIX=${WINEPREFIX:-$root/demo/prefix}
if [ -x "$bin/mkdemo" ]; then
  "$bin/mkdemo" "$WINEPREFIX"
fi
exec "$bin/Horaxis" "$@"
