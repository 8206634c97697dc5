#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#
# Another program may hold the package lock (a fresh machine's automatic
# updates often do in its first minutes): then this waits for it, saying so in
# one line, up to QV_APT_LOCK_TIMEOUT seconds (300 unless set), and fails with
# one clear line only when the wait runs out. apt-get waits for dpkg's lock
# itself when told to (DPkg::Lock::Timeout), but not for the package lists'
# lock that "apt-get update" takes, so the wait is done here for all of them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtk-3-dev libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libvorbis-dev libogg-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils libxtst-dev dbus at-spi2-core
  ffmpeg imagemagick
)

lock_timeout=${QV_APT_LOCK_TIMEOUT:-300}

# The files apt and dpkg lock, where apt's configuration (APT_CONFIG too) puts them.
lock_files() {
  local STATUS="" LISTS="" ARCHIVES=""
  eval "$(apt-config shell STATUS Dir::State::status/f LISTS Dir::State::Lists/d ARCHIVES Dir::Cache::Archives/d)"
  local admin
  admin=$(dirname "${STATUS:-/var/lib/dpkg/status}")
  printf '%s\n' "$admin/lock-frontend" "$admin/lock" "${LISTS:-/var/lib/apt/lists/}lock" \
    "${ARCHIVES:-/var/cache/apt/archives/}lock"
}

# "process PID (name)" of a process that holds one of the lock files, read from
# /proc/locks (apt and dpkg lock with fcntl); nothing when all are free.
lock_holder() {
  local file dev ino major minor pid
  while IFS= read -r file; do
    [ -e "$file" ] || continue
    read -r dev ino < <(stat -L -c '%d %i' "$file") || continue
    major=$(((dev >> 8) & 0xfff))
    minor=$(((dev & 0xff) | ((dev >> 12) & 0xfff00)))
    pid=$(awk -v want="$(printf '%02x:%02x:%s' "$major" "$minor" "$ino")" \
      '$2 != "->" && $6 == want { print $5; exit }' /proc/locks 2>/dev/null || true)
    if [ -n "$pid" ]; then
      echo "process $pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo unknown))"
      return
    fi
  done < <(lock_files)
}

started=$SECONDS
said_waiting=""

# Waits while another program holds the lock; fails when the wait runs out.
wait_for_lock() {
  local holder
  while holder=$(lock_holder) && [ -n "$holder" ]; do
    if [ $((SECONDS - started)) -ge "$lock_timeout" ]; then
      echo "deps.sh: the package lock is still held by $holder after ${lock_timeout} s;" \
        "run this again when it is free (or set QV_APT_LOCK_TIMEOUT to wait longer)" >&2
      exit 100
    fi
    if [ -z "$said_waiting" ]; then
      echo "deps.sh: waiting for the package lock, held by $holder (up to ${lock_timeout} s)" >&2
      said_waiting=1
    fi
    sleep 1
  done
}

# apt-get with its arguments, after the lock is free; when another program
# takes the lock in the meantime, it waits again.
apt_get() {
  local status
  while :; do
    wait_for_lock
    local left=$((lock_timeout - (SECONDS - started)))
    [ "$left" -gt 0 ] || left=1
    status=0
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$left" "$@" || status=$?
    [ "$status" -ne 0 ] || return 0
    if [ -z "$(lock_holder)" ] || [ $((SECONDS - started)) -ge "$lock_timeout" ]; then
      wait_for_lock
      return "$status"
    fi
  done
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
