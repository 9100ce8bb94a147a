# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the input-method tests: a private session bus, a private IBus daemon that
# knows this build's engine (from the build's component folder), private user folders.
# Usage: source lib.sh BUILD_DIR; ibus_start_daemon [daemon options]
# The test itself runs under a session bus of its own; its first lines are:
#   [ "${QIRVAN_IBUS_BUS:-}" = 1 ] || QIRVAN_IBUS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
set -euo pipefail
ibus_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$ibus_lib_dir/../../scripts/wait.sh"
IBUS_BUILD=$(cd "$1" && pwd)

for tool in ibus-daemon dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("IBus", "1.0"); from gi.repository import IBus' 2>/dev/null ||
  { echo "SKIP: no IBus for python3-gi" >&2; exit 77; }

IBUS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/qirvan-ibus.XXXXXX")
IBUS_DAEMON_PID=""
ibus_cleanup() {
  local rc=$?
  set +e
  [ -n "${IBUS_CLIENT_PID:-}" ] && kill "$IBUS_CLIENT_PID" 2>/dev/null && wait "$IBUS_CLIENT_PID" 2>/dev/null
  ibus_stop_daemon
  [ -n "${QIRVAN_XVFB_PID:-}" ] && kill "$QIRVAN_XVFB_PID" 2>/dev/null && wait "$QIRVAN_XVFB_PID" 2>/dev/null
  [ -n "${IBUS_WM_PID:-}" ] && kill "$IBUS_WM_PID" 2>/dev/null && wait "$IBUS_WM_PID" 2>/dev/null
  rm -rf "$IBUS_WORK"
  exit "$rc"
}
trap ibus_cleanup EXIT
trap 'exit 143' TERM INT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$IBUS_WORK/daemon.log" ]; then echo "--- daemon and engine output:" >&2; tail -n 30 "$IBUS_WORK/daemon.log" >&2; fi
  exit 1
}

mkdir -p "$IBUS_WORK/home" "$IBUS_WORK/config" "$IBUS_WORK/data" "$IBUS_WORK/cache"
mkdir -m 700 "$IBUS_WORK/runtime"
export HOME="$IBUS_WORK/home" XDG_CONFIG_HOME="$IBUS_WORK/config" XDG_DATA_HOME="$IBUS_WORK/data"
export XDG_CACHE_HOME="$IBUS_WORK/cache" XDG_RUNTIME_DIR="$IBUS_WORK/runtime"
export GSETTINGS_BACKEND=memory
# The daemon reads components from this list only: the system's own are added back.
export IBUS_COMPONENT_PATH="$IBUS_BUILD/ibus/component:/usr/share/ibus/component"
unset IBUS_ADDRESS GTK_IM_MODULE QT_IM_MODULE XMODIFIERS || true

# Starts the daemon and waits (20 s at most) until it answers on the bus.
ibus_start_daemon() {
  ibus-daemon --panel=disable --config=disable --emoji-extension=disable --cache=none "$@" \
    >>"$IBUS_WORK/daemon.log" 2>&1 &
  IBUS_DAEMON_PID=$!
  export IBUS_DAEMON_PID # the client tells this daemon's engine to quit
  lists_qirvan() { ibus list-engine 2>/dev/null | grep -q 'qirvan'; }
  lists_qirvan_or_ended() { lists_qirvan || ! kill -0 "$IBUS_DAEMON_PID" 2>/dev/null; }
  wait_for 20 lists_qirvan_or_ended || fail "ibus-daemon does not list the qirvan engine"
  lists_qirvan || fail "ibus-daemon ended"
}

# Stops the daemon; the engine leaves with it.
ibus_stop_daemon() {
  [ -n "$IBUS_DAEMON_PID" ] || return 0
  kill "$IBUS_DAEMON_PID" 2>/dev/null
  wait "$IBUS_DAEMON_PID" 2>/dev/null
  IBUS_DAEMON_PID=""
}
