#!/usr/bin/env bash
# CI: makes the Debian package and checks it from outside (ctest label "package"), then installs it
# as a user would, runs both programs from the installed paths, removes it and checks that nothing
# it installed is left. It installs into the system: run it on a CI or
# scratch machine, as root or with sudo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --package
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -L package

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)"
deb="jov433_${version}_$(dpkg --print-architecture).deb"
type=application/x-jov433-channel-data
tmp="$(mktemp -d)"
fail() { echo "check-package: $*" >&2; exit 1; }
cleanup() {
  if dpkg-query -W -f='${Status}' jov433 2>/dev/null | grep -q "ok installed"; then
    $SUDO apt-get remove -y -qq jov433 >/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "./$deb"
dpkg-query -L jov433 > "$tmp/files"

[ "$(command -v jov433)" = /usr/bin/jov433 ] || fail "jov433 is not /usr/bin/jov433"
[ "$(/usr/bin/jov433 --version)" = "JOV433 $version" ] || fail "jov433 --version"
[ "$(/usr/bin/jov433-cli --version)" = "jov433-cli $version" ] || fail "jov433-cli --version"
/usr/bin/jov433-cli check "$root/tests/fixtures/package/sample.rsm" -o "$tmp/checked.rsm"
grep -q '"146.5200","Fire"' "$tmp/checked.rsm" || fail "check did not canonicalise the channel"
# The programs find what they read beside themselves through the installed links.
[ -n "$(/usr/bin/jov433-cli presets)" ] || fail "no preset ranges from the installed SRC.TXT"
[ -s /usr/lib/jov433/Manual/jov433.pdf ] || fail "the manual is not beside the program"
# The triggers of shared-mime-info and desktop-file-utils took in the type and the menu entry.
grep -q "^[0-9]*:$type:\*\.rsm$" /usr/share/mime/globs2 || fail "*.rsm is not in the MIME cache"
grep -q "^$type=.*jov433\.desktop" /usr/share/applications/mimeinfo.cache ||
  fail "the menu entry is not registered for $type"

DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq jov433
left=0
while IFS= read -r f; do
  # Shared folders (/usr/bin, /usr/share/...) stay; the package's own go with its files.
  if [ -L "$f" ] || [ -f "$f" ] || { [ -d "$f" ] && [[ "$f" == */jov433 ]]; }; then
    echo "left behind: $f" >&2
    left=1
  fi
done < "$tmp/files"
[ "$left" -eq 0 ] || fail "removing the package left files behind"
! grep -q ":$type:" /usr/share/mime/globs2 || fail "*.rsm is still in the MIME cache"
echo "check-package: $deb installs, runs and removes cleanly"
