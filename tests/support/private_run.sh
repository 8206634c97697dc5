#!/bin/sh
# Runs a private copy of a built program in a fresh folder (its current folder
# too), removed afterwards, and exits with the program's status. The game's
# single-instance lock is keyed by the program's path, so a game started from
# the build folder meanwhile cannot make the run leave at once.
# usage: private_run.sh PROGRAM [ARG...]
program=$1
shift
folder=$(mktemp -d "${TMPDIR:-/tmp}/qvprogram-XXXXXX") || exit 125
copy="$folder/$(basename "$program")"
ln "$program" "$copy" 2>/dev/null || cp "$program" "$copy" || { rm -rf "$folder"; exit 125; }
cd "$folder" || exit 125
"$copy" "$@"
status=$?
cd / && rm -rf "$folder"
exit $status
