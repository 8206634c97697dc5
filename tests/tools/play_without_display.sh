#!/usr/bin/env bash
# tools/play.sh without a display: one line says what to do, it exits
# non-zero, and it installs and builds nothing first (the commands it would
# use for that are stand-ins here that leave a mark).
set -u
top=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get sudo dpkg-query cmake ninja; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$stubs" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done
fail=0
for args in "" "--frames 10"; do
  # shellcheck disable=SC2086
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" bash "$top/tools/play.sh" $args 2>&1)
  status=$?
  if [ "$status" -eq 0 ]; then echo "play.sh $args: exit status 0 without a display"; fail=1; fi
  case "$out" in
    *"needs a desktop display"*"--headless --frames"*Xvfb*) ;;
    *) echo "play.sh $args: no line saying why: $out"; fail=1 ;;
  esac
  if [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ]; then echo "play.sh $args: more than one line: $out"; fail=1; fi
done
if [ -f "$stubs/called" ]; then echo "play.sh installed or built first: $(tr '\n' ' ' <"$stubs/called")"; fail=1; fi
# Asked to run headless, it goes on to install and build (here the stand-ins
# refuse, so it stops there).
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" bash "$top/tools/play.sh" --headless --frames 1 >/dev/null 2>&1
if [ ! -f "$stubs/called" ]; then echo "play.sh --headless did not go on to install and build"; fail=1; fi
exit $fail
