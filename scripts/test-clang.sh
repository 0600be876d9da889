#!/usr/bin/env bash
# Builds the core and command-line tests with clang into build-clang/, every warning an error, and
# runs them with CTest. A second compiler finds what GCC lets pass (a class declared as a struct,
# a member hiding a base class's virtual overloads). The windows are not part of this build.
#   scripts/test-clang.sh [CTEST ARGS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build-clang"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debug: no optimiser, the quickest build, and these tests run in seconds either way.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DJOV_WERROR=ON \
      -DJOV_BUILD_TESTS=ON -DJOV_BUILD_BENCH=OFF -DJOV_BUILD_FUZZ=OFF \
      -DJOV_SKIP_SUBDIRS="src/gui;src/app;tools/scanner-sim;tools/manual-pdf;tests/comms;tests/webimport;tests/gui;tests/e2e;tests/desktop" \
      >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
