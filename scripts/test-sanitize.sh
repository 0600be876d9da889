#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer + UndefinedBehaviorSanitizer into build-asan/
# and runs it with CTest. Any sanitizer report fails the test that made it.
#   scripts/test-sanitize.sh [CTEST ARGS...]      e.g. scripts/test-sanitize.sh -R comms
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build-asan"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DJOV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
# Leaks in the system's libraries (fonts, D-Bus, the platform plugins) are not ours.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# Timed serial tests (label "timed") run slower under the sanitizers: they alone get one retry
# for a missed deadline.
# desktop_atspi runs the program on a real X server, where the system's keyboard library
# (libxkbcommon-x11, through Qt's xcb plugin) reads past a string under ASan's string checks before
# any of our code runs; it runs in the plain suite (scripts/test.sh).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" -LE 'timed|package' \
  -E '^desktop_atspi$' "$@"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" -L timed --repeat until-pass:2 "$@"
