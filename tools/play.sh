#!/usr/bin/env bash
# Builds the game and runs it on the sample data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF -DQV_BENCH=OFF >/dev/null
cmake --build "$top/build/release" --target quorvan qvdata
exec "$top/build/release/quorvan" "$@"
