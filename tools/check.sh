#!/usr/bin/env bash
# Builds and runs every test twice, with warnings as errors: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the libFuzzer
# targets with clang and runs each briefly. Ends with ctest's summary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  local log="$dir/ctest.log"
  if ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 >"$log" 2>&1; then
    grep -A3 -E '^[0-9]+% tests passed' "$log"
  else
    # Everything but the passing lines: the failures' output and the summary.
    grep -v -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+:.* Passed)' "$log"
    return 1
  fi
}

status=0
echo "== normal build"
run_suite "$top/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo || status=1
echo "== sanitizer build (ASan + UBSan)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$top/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
    -DQV_SANITIZE=ON -DQV_BENCH=OFF || status=1
echo "== fuzz targets (clang, libFuzzer + ASan + UBSan)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$top/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON || status=1
exit $status
