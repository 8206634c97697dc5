#!/usr/bin/env bash
# Checks that every include follows the folder order (tools/check_includes.py),
# then builds and runs every test twice, with warnings as errors: a normal build,
# then one with AddressSanitizer and UndefinedBehaviorSanitizer; then the tests that start threads
# under ThreadSanitizer; then builds the libFuzzer targets with clang and runs each
# briefly. Ends with ctest's summary.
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

# The tests that start threads (the character room's loader, the bonus copies,
# sound refill and movie threads, the thread and timer classes, messages sent
# between window threads, the updater's debug window fed from several threads), by ctest name.
tsan_tests='^(engine\.(Thread|Event|CriticalSection|StreamBufferTest|Timer|TaskList|AppManager|SoundManager)|graphics\.(Movie|TextureRenderer)|game\.(CharacterRoom|SpritePart)|game\.BonusExporter|platform\.WindowSend)\.|^update\.(UpdateAppBase|UpdateDebugWindow)\.'

run_tsan() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target qv_test_engine qv_test_graphics qv_test_game qv_test_screens \
    qv_test_platform qv_test_update
  local log="$dir/ctest.log"
  if ctest --test-dir "$dir" -j "$jobs" -R "$tsan_tests" --output-on-failure --timeout 600 >"$log" 2>&1; then
    grep -A3 -E '^[0-9]+% tests passed' "$log"
  else
    grep -v -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+:.* Passed)' "$log"
    return 1
  fi
}

status=0
echo "== include order"
python3 "$top/tools/check_includes.py" "$top" || status=1
echo "== normal build"
run_suite "$top/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo || status=1
echo "== sanitizer build (ASan + UBSan)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$top/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
    -DQV_SANITIZE=ON -DQV_BENCH=OFF || status=1
echo "== thread sanitizer build (the tests that start threads)"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  run_tsan "$top/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
    -DQV_TSAN=ON -DQV_BENCH=OFF || status=1
echo "== fuzz targets (clang, libFuzzer + ASan + UBSan)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$top/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON || status=1
exit $status
