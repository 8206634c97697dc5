#!/bin/sh
# Runs a command on a private Xvfb display and exits with the command's status.
# The server picks a free display number itself (-displayfd) and writes it back
# once it accepts connections, so that runs started at the same time on one
# machine never share a display. It listens on its local socket only and lets
# in only the clients that hold its cookie (DISPLAY and XAUTHORITY are set for
# the command). The server is stopped and awaited when the command ends or the
# run is interrupted.
# usage: xvfb_run.sh COMMAND [ARG...]
if [ $# -eq 0 ]; then
  echo "usage: xvfb_run.sh COMMAND [ARG...]" >&2
  exit 125
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/qvxvfb-XXXXXX") || exit 125
server=""
command_pid=""

stop() {
  if [ -n "$command_pid" ]; then
    kill "$command_pid" 2>/dev/null
    wait "$command_pid" 2>/dev/null
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$folder"
}
trap 'stop; exit 129' HUP
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM

# The cookie: the server takes every entry of its file, whatever display the
# entry names; the clients look theirs up by the display's number.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$folder/server.auth" && : >"$folder/client.auth" || { stop; exit 125; }
if [ ${#cookie} -ne 32 ] || ! xauth -q -f "$folder/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"; then
  echo "xvfb_run.sh: cannot make the server's cookie" >&2
  stop
  exit 125
fi
mkfifo "$folder/displayfd" || { stop; exit 125; }
Xvfb -displayfd 3 -nolisten tcp -auth "$folder/server.auth" -screen 0 1024x768x24 \
  3>"$folder/displayfd" >"$folder/xvfb.log" 2>&1 </dev/null &
server=$!
# A line with the number once the server is ready; end of file when it failed.
number=""
read -r number <"$folder/displayfd"
case $number in
  '' | *[!0-9]*)
    echo "xvfb_run.sh: Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    stop
    exit 125
    ;;
esac
if ! xauth -q -f "$folder/client.auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"; then
  echo "xvfb_run.sh: cannot write the clients' cookie" >&2
  stop
  exit 125
fi

# The command runs in the background, so that a signal to this script stops
# it and the server at once instead of when the command ends.
DISPLAY=":$number" XAUTHORITY="$folder/client.auth" "$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
stop
exit $status
