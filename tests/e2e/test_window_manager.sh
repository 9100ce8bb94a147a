#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window under a real window manager (openbox): designed at one size, it offers
# no maximising and no resizing, at 100 % and at 200 %; at 200 % on a 1920 × 1080 screen
# it is scaled down to fit the screen whole, title bar included.
# Usage: test_window_manager.sh QIRVAN [SCREENSHOT]
. "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null && command -v xprop >/dev/null || { echo "openbox or xprop missing"; exit 77; }

OPENBOX_PID=""
stop_openbox() { [ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null && wait "$OPENBOX_PID" 2>/dev/null; OPENBOX_PID=""; }
trap 'status=$?; set +e; stop_openbox; (exit $status); e2e_cleanup' EXIT

# A screen of the given size, openbox managing it (its themes are in the system's data
# folders, which lib.sh hides from the program).
# The X server resets when its first client (the start-up check) leaves, and a window
# manager that connects in that moment is turned away: it is started again.
start_desktop() {
  qirvan_start_xvfb "" "$1"
  for _ in 1 2 3; do
    XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$OPENBOX_PID" 2>/dev/null || break
      sleep 0.1
    done
    stop_openbox
    sleep 0.2
  done
  cat "$E2E_WORK/openbox.log" >&2
  fail "openbox did not start"
}
stop_desktop() {
  kill "$QIRVAN_PID" 2>/dev/null; wait "$QIRVAN_PID" 2>/dev/null || true; QIRVAN_PID=""
  stop_openbox
  kill "$QIRVAN_XVFB_PID" 2>/dev/null; wait "$QIRVAN_XVFB_PID" 2>/dev/null || true; QIRVAN_XVFB_PID=""
}

# Fails when the window manager lets the user maximise or resize the main window.
expect_fixed_size() {
  local actions=""
  for _ in $(seq 30); do
    actions=$(xprop -id "$QIRVAN_WID" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) || true
    [[ "$actions" == *_NET_WM_ACTION_MOVE* ]] && break
    sleep 0.1
  done
  [[ "$actions" == *_NET_WM_ACTION_CLOSE* ]] || fail "no allowed actions on the window: $actions"
  [[ "$actions" != *_NET_WM_ACTION_MAXIMIZE* ]] || fail "$1: the window can be maximised: $actions"
  [[ "$actions" != *_NET_WM_ACTION_RESIZE* ]] || fail "$1: the window can be resized: $actions"
}

start_desktop 1280x800x24
qirvan_launch "$1"
expect_fixed_size "100 %"
eval "$(xdotool getwindowgeometry --shell "$QIRVAN_WID")"
[ "$WIDTH" -eq 835 ] && [ "$HEIGHT" -eq 552 ] || fail "at 100 % the window is ${WIDTH}x$HEIGHT, not 835x552"
stop_desktop

start_desktop 1920x1080x24
QT_SCALE_FACTOR=2 qirvan_launch "$1"
expect_fixed_size "200 %"
sleep 0.5
[ -n "${2:-}" ] && import -window root "$2"
eval "$(xdotool getwindowgeometry --shell "$QIRVAN_WID")"
# The frame openbox draws round the window: left, right, top, bottom.
read -r left right top bottom < <(xprop -id "$QIRVAN_WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ -n "$bottom" ] || fail "no frame extents"
[ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] || fail "the frame starts off the screen at $((X - left)),$((Y - top))"
[ $((X + WIDTH + right)) -le 1920 ] || fail "the window (${WIDTH} wide at $X) runs off the right of the screen"
[ $((Y + HEIGHT + bottom)) -le 1080 ] || fail "the window (${HEIGHT} high at $Y) runs off the bottom of the screen"
[ "$HEIGHT" -ge 900 ] || fail "the window is ${HEIGHT} high: scaled down more than the screen needs"
echo "window manager: fixed size, and ${WIDTH}x$HEIGHT at $X,$Y on 1920x1080 at 200 %"
