# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Fcitx5 input-method tests: private user folders, a private session bus
# (the test starts again under it), and a private fcitx5 daemon that loads this build's
# addon (FCITX_ADDON_DIRS) and its files (XDG_DATA_DIRS), with a profile whose input
# method is Qirvan.
# Usage, as the test's first line: . "$(dirname "$0")/lib.sh" BUILD_DIR
# then: fcitx5_start_daemon [more addons, comma-separated]
set -euo pipefail
fcitx5_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in fcitx5 dbus-run-session gdbus /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }
done
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || { echo "SKIP: no python3-gi" >&2; exit 77; }

if [ "${QIRVAN_FCITX5_BUS:-}" != 1 ]; then
  # The folders before the bus: a program the bus starts by itself (Fcitx5 has a D-Bus
  # service file) sees them too, never the user's own.
  FCITX5_WORK=$(mktemp -d "${TMPDIR:-/tmp}/qirvan-fcitx5.XXXXXX")
  mkdir -p "$FCITX5_WORK/home" "$FCITX5_WORK/config/fcitx5" "$FCITX5_WORK/data" "$FCITX5_WORK/cache"
  mkdir -m 700 "$FCITX5_WORK/runtime"
  export FCITX5_WORK HOME="$FCITX5_WORK/home" XDG_CONFIG_HOME="$FCITX5_WORK/config"
  export XDG_DATA_HOME="$FCITX5_WORK/data" XDG_CACHE_HOME="$FCITX5_WORK/cache" XDG_RUNTIME_DIR="$FCITX5_WORK/runtime"
  QIRVAN_FCITX5_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
FCITX5_BUILD=$(cd "$1" && pwd)
[ -f "$FCITX5_BUILD/fcitx5/addon/qirvan.so" ] || { echo "FAIL: no addon in $FCITX5_BUILD/fcitx5" >&2; exit 1; }
# The daemon is no sanitized program: an addon built with AddressSanitizer cannot load in
# it, and with the sanitizer's runtime preloaded the daemon hangs as it starts.
if readelf -d "$FCITX5_BUILD/fcitx5/addon/qirvan.so" | grep -q 'NEEDED.*libasan'; then
  echo "SKIP: the addon is built with AddressSanitizer, which Fcitx5 cannot load" >&2
  rm -rf "$FCITX5_WORK"
  exit 77
fi

FCITX5_PID=""
# Stops a program of the test; one that does not end within seconds is killed.
stop() {
  [ -n "$1" ] && kill "$1" 2>/dev/null || return 0
  local deadline=$((SECONDS + 5))
  while kill -0 "$1" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
fcitx5_cleanup() {
  local rc=$?
  set +e
  stop "${FCITX5_CLIENT_PID:-}"
  stop "$FCITX5_PID"
  stop "${QIRVAN_XVFB_PID:-}"
  rm -rf "$FCITX5_WORK"
  exit "$rc"
}
trap fcitx5_cleanup EXIT
trap 'exit 143' TERM INT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$FCITX5_WORK/daemon.log" ]; then echo "--- daemon output:" >&2; tail -n 30 "$FCITX5_WORK/daemon.log" >&2; fi
  exit 1
}

# The addon and its files: the build tree's, unless the test names an installed tree.
FCITX5_ADDON_DIR=$FCITX5_BUILD/fcitx5/addon
FCITX5_SHARE_DIR=$FCITX5_BUILD/fcitx5/share
system_addons="$(pkg-config --variable=libdir Fcitx5Core 2>/dev/null || echo "/usr/lib/$(gcc -dumpmachine)")/fcitx5"
unset GTK_IM_MODULE QT_IM_MODULE XMODIFIERS || true
# Qirvan, the group's second input method, is the one every new input context starts with.
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=qirvan

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=qirvan
Layout=

[GroupOrder]
0=Default
EOF
cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
EOF

bus_has() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# Starts the daemon with the bus, the keyboard, a stand-in for KDE's panel to reach the
# menu, Qirvan and the addons given, and waits until it lists Qirvan.
fcitx5_start_daemon() {
  # Qirvan's addon first, then the system's.
  export FCITX_ADDON_DIRS="$FCITX5_ADDON_DIR:$system_addons"
  export XDG_DATA_DIRS="$FCITX5_SHARE_DIR:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
  fcitx5 --disable=all --enable="dbus,dbusfrontend,keyboard,kimpanel,qirvan${1:+,$1}" >>"$FCITX5_WORK/daemon.log" 2>&1 &
  FCITX5_PID=$!
  local deadline=$((SECONDS + 15))
  until bus_has org.fcitx.Fcitx5; do
    kill -0 "$FCITX5_PID" 2>/dev/null || fail "fcitx5 ended"
    [ $SECONDS -lt $deadline ] || fail "fcitx5 did not take its bus name"
    sleep 0.05
  done
  gdbus call --session -d org.fcitx.Fcitx5 -o /controller -m org.fcitx.Fcitx.Controller1.AvailableInputMethods |
    grep -q "'qirvan', 'Qirvan (arabe depuis le latin)'" || fail "fcitx5 does not list the qirvan input method"
}
