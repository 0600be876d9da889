#!/usr/bin/env bash
# Installs what the build, the program and the tests need (Debian packages). Idempotent.
# Usage: setup.sh [--package]
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
      libpugixml-dev qtkeychain-qt6-dev libbenchmark-dev libgl-dev
      xvfb xauth fonts-dejavu-core python3 poppler-utils
      desktop-file-utils libxml2-utils shared-mime-info clang-14 libclang-rt-14-dev
      dbus at-spi2-core python3-pyatspi)
# --package: also what makes and checks the Debian package (scripts/package.sh, check-package.sh).
if [ "${1:-}" = "--package" ]; then
  pkgs+=(dpkg-dev file lintian appstream)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
