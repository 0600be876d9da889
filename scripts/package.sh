#!/usr/bin/env bash
# Installs what is missing, builds, and writes the Debian package build/jov433_<version>_<arch>.deb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --package
"$root/scripts/build.sh"
cd "$root/build"
cpack -G DEB --config CPackConfig.cmake
