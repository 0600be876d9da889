#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 60). Fails on any crash, leak, time-out or sanitizer report;
# the input that did it is left in build-fuzz/findings/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 300 fuzz_channel_file
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
"$root/scripts/setup.sh"

build="$root/build-fuzz"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DJOV_BUILD_FUZZ=ON -DJOV_BUILD_TESTS=OFF -DJOV_BUILD_BENCH=OFF \
      -DJOV_SKIP_SUBDIRS="src/gui;src/app;src/cli;tools/scanner-sim" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Seeds: the checked-in corpus of each target and the tests' fixtures it reads.
seeds_for() {
  case "$1" in
    fuzz_soap_reply) echo "$root/tests/fixtures/rr-service/replies" ;;
    fuzz_wsdl) echo "$root/tests/fixtures/rr-service" ;;
    fuzz_round_trip) echo "$root/fuzz/corpus/channel_file" ;;
    fuzz_csv_mapper) echo "$root/tests/fixtures/csvmapper" ;;
    fuzz_search_presets) echo "$root/data" ;;
  esac
}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  work="$build/corpus/$name"      # what the fuzzer finds: kept between runs, never checked in
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  dict=()
  dictfile="$root/fuzz/dict/$name.dict"
  [[ "$name" == reply_* ]] && dictfile="$root/fuzz/dict/replies.dict"
  [[ "$name" == round_trip ]] && dictfile="$root/fuzz/dict/channel_file.dict"
  [ -f "$dictfile" ] && dict=(-dict="$dictfile")
  extra=$(seeds_for "$t")
  echo "fuzz: $t for ${seconds}s"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$findings/" \
        "$work" "$root/fuzz/corpus/$name" $extra >"$build/$name.log" 2>&1; then
    tail -n 40 "$build/$name.log"
    echo "fuzz: $t FAILED; reproducer in $findings/ (log: $build/$name.log)"
    echo "      replay: $build/fuzz/$t $findings/<file>"
    failed+=("$t")
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran ${seconds}s without a finding"
