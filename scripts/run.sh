#!/usr/bin/env bash
# Installs what is missing, builds the program (with its manual and SRC.TXT beside it; not the
# tests: scripts/test.sh builds those), and starts JOV433.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" jov433
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$(uname)" = "Linux" ]; then
  echo "run: no display found: starting JOV433 under Xvfb, a virtual display (the window is not visible)"
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/src/app/jov433" "$@"
fi
exec "$root/build/src/app/jov433" "$@"
