#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info): the given targets, or all of them.
#   scripts/build.sh [TARGET...]          e.g. scripts/build.sh jov433
# JOV_WERROR=ON in the environment (CI sets it) makes every compiler warning an error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOV_SKIP_SUBDIRS= \
      -DJOV_WERROR="${JOV_WERROR:-OFF}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$root/build" -j2 "${targets[@]}"
