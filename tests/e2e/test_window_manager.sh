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
start_desktop() {
  qirvan_start_xvfb "" "$1" || fail "no X server"
  XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
  OPENBOX_PID=$!
  managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  managing_or_ended() { managing || ! kill -0 "$OPENBOX_PID" 2>/dev/null; }
  wait_for 20 managing_or_ended && managing && return 0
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
  # The window manager sets the actions once it manages the window.
  actions_set() { actions=$(xprop -id "$QIRVAN_WID" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) && [[ "$actions" == *_NET_WM_ACTION_MOVE* ]]; }
  wait_for 10 actions_set || true # what is there is looked at below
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
# The window is placed and sized once the window manager has framed it; what is wrong
# after 10 s is said below.
fits=""
framed_on_screen() {
  fits=""
  eval "$(xdotool getwindowgeometry --shell "$QIRVAN_WID")"
  # The frame openbox draws round the window: left, right, top, bottom.
  read -r left right top bottom < <(xprop -id "$QIRVAN_WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  if [ -z "$bottom" ]; then fits="no frame extents"
  elif [ $((X - left)) -lt 0 ] || [ $((Y - top)) -lt 0 ]; then fits="the frame starts off the screen at $((X - left)),$((Y - top))"
  elif [ $((X + WIDTH + right)) -gt 1920 ]; then fits="the window (${WIDTH} wide at $X) runs off the right of the screen"
  elif [ $((Y + HEIGHT + bottom)) -gt 1080 ]; then fits="the window (${HEIGHT} high at $Y) runs off the bottom of the screen"
  elif [ "$HEIGHT" -lt 900 ]; then fits="the window is ${HEIGHT} high: scaled down more than the screen needs"
  fi
  [ -z "$fits" ]
}
wait_for 10 framed_on_screen || fail "$fits"
[ -n "${2:-}" ] && import -window root "$2"
echo "window manager: fixed size, and ${WIDTH}x$HEIGHT at $X,$Y on 1920x1080 at 200 %"
