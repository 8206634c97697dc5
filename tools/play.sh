#!/usr/bin/env bash
# Builds the game and the data builder, writes the sample game into
# build/release/sample-game (again whenever the data builder has changed) and
# runs the game there. Arguments go to quorvan (for example --headless).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The game opens a window: without a display say so at once, before minutes of
# installing and building end in a window that cannot open.
headless=no
for arg in "$@"; do [ "$arg" = --headless ] && headless=yes; done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$headless" = no ]; then
  echo "play.sh: the game needs a desktop display (DISPLAY or WAYLAND_DISPLAY is not set); without one run" \
    "'bash tools/play.sh --headless --frames 300', or under Xvfb (Debian package xvfb): 'xvfb-run -a bash tools/play.sh'" >&2
  exit 2
fi
bash "$top/tools/deps.sh"
build="$top/build/release"
# Configured as the test command (tools/check.sh) configures this folder, warnings
# as errors included, so that neither rebuilds what the other built; a setting
# made here by hand (cmake -DQV_WERROR=OFF) is kept.
werror=(-DQV_WERROR=ON)
if grep -q '^QV_WERROR:' "$build/CMakeCache.txt" 2>/dev/null; then werror=(); fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
cmake --build "$build" --target quorvan qvdata
game="$build/sample-game"
stamp="$game/.written-by-qvdata"
if [ ! -f "$stamp" ] || [ "$build/qvdata" -nt "$stamp" ]; then
  echo "writing the sample game into $game"
  # Saves from earlier runs are kept; every data file is written anew.
  find "$game" -mindepth 1 -maxdepth 1 ! -name save -exec rm -rf {} + 2>/dev/null || true
  "$build/qvdata" demo "$game"
  touch "$stamp"
fi
cd "$game"
exec "$build/quorvan" "$@"
