#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build"
# Every test must pass at its first run, except those that time real serial traffic (label
# "timed"): they may miss a deadline on a busy machine and get one retry. The Debian package check
# (label "package") is scripts/check-package.sh's.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -LE 'timed|package' "$@"
# JOV_SKIP_TIMED=1 leaves them out: CI runs them once, in the sanitizer run (scripts/test-sanitize.sh).
if [ -z "${JOV_SKIP_TIMED:-}" ]; then
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -L timed --repeat until-pass:2 "$@"
fi
