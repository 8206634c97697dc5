#!/usr/bin/env bash
# tools/deps.sh while another process holds the package lock: it says in one
# line that it waits, and goes on when the lock is let go; a lock that stays
# held past the wait fails with one clear line. The real apt-get runs, on a
# private copy of apt's state (APT_CONFIG: the package status copied, no
# package sources, lists and cache of its own), so nothing of the machine's is
# locked or changed and no network is used; dpkg-query is a stand-in that
# reports one installed package (ccache) missing, and sudo one that runs its
# command as it is.
set -u
top=$1
work=$(mktemp -d)
holder_pid=""
cleanup() {
  [ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if ! command -v python3 >/dev/null; then echo "python3 is needed to hold the lock"; exit 1; fi
if ! dpkg-query -W -f='${Status}' ccache 2>/dev/null | grep -q "install ok installed"; then
  echo "ccache is not installed: tools/deps.sh installs it first"; exit 1
fi

mkdir -p "$work/dpkg" "$work/lists/partial" "$work/cache/archives/partial" "$work/sources.d" "$work/bin"
cp /var/lib/dpkg/status "$work/dpkg/status"
: >"$work/sources.list"
cat >"$work/apt.conf" <<EOF
Dir::State::status "$work/dpkg/status";
Dir::State::Lists "$work/lists";
Dir::Cache "$work/cache";
Dir::Etc::SourceList "$work/sources.list";
Dir::Etc::SourceParts "$work/sources.d";
EOF
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for last; do :; done
[ "$last" = ccache ] && exit 1
printf 'install ok installed'
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/dpkg-query" "$work/bin/sudo"
export APT_CONFIG="$work/apt.conf" PATH="$work/bin:$PATH"

# A process that holds the lists' and dpkg's locks as apt does (fcntl) until
# its standard input closes; it says "held" once it has them.
start_holder() {
  mkfifo "$work/hold.in" "$work/hold.out"
  python3 -c '
import fcntl, os, sys
fds = []
for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o640)
    fcntl.lockf(fd, fcntl.LOCK_EX)
    fds.append(fd)
print("held", flush=True)
sys.stdin.read()
' "$work/lists/lock" "$work/dpkg/lock-frontend" <"$work/hold.in" >"$work/hold.out" &
  holder_pid=$!
  exec 7>"$work/hold.in" 8<"$work/hold.out"
  read -r said <&8
  [ "$said" = held ] || { echo "the lock holder did not start"; exit 1; }
}
stop_holder() {
  exec 7>&- 8<&-
  wait "$holder_pid" 2>/dev/null
  holder_pid=""
  rm -f "$work/hold.in" "$work/hold.out"
}

fail=0

# 1. The lock is let go while deps.sh waits: it goes on and succeeds.
start_holder
mkfifo "$work/deps.err"
bash "$top/tools/deps.sh" >"$work/deps.out" 2>"$work/deps.err" 7>&- 8<&- &
deps_pid=$!
exec 9<"$work/deps.err"
waiting=""
while IFS= read -r line <&9; do
  printf '%s\n' "$line" >>"$work/deps.err.log"
  case "$line" in
    *"waiting for the package lock"*"process $holder_pid (python3)"*) waiting=1; break ;;
  esac
done
stop_holder
cat <&9 >>"$work/deps.err.log"
exec 9<&-
wait "$deps_pid"
status=$?
if [ -z "$waiting" ]; then echo "deps.sh did not say that it waits for the lock: $(cat "$work/deps.err.log")"; fail=1; fi
if [ "$status" -ne 0 ]; then echo "deps.sh failed ($status) after the lock was let go: $(cat "$work/deps.err.log")"; fail=1; fi
said=$(grep -c "waiting for the package lock" "$work/deps.err.log")
if [ "$said" -gt 1 ]; then echo "deps.sh said $said times that it waits: $(cat "$work/deps.err.log")"; fail=1; fi

# 2. The lock stays held past the wait: one clear line, a failure.
start_holder
QV_APT_LOCK_TIMEOUT=1 bash "$top/tools/deps.sh" >"$work/deps.out" 2>"$work/deps.err2" 7>&- 8<&-
status=$?
stop_holder
if [ "$status" -eq 0 ]; then echo "deps.sh succeeded with the lock held throughout"; fail=1; fi
if ! grep -q "the package lock is still held by process .* (python3) after 1 s" "$work/deps.err2"; then
  echo "deps.sh did not say why it failed: $(cat "$work/deps.err2")"; fail=1
fi
if grep -q "^E: " "$work/deps.err2"; then echo "apt-get ran with the lock held: $(cat "$work/deps.err2")"; fail=1; fi
exit $fail
