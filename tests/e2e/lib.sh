# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests: the real program in a virtual X server.
# Usage: source lib.sh; qirvan_launch /path/to/qirvan
#
# Every test runs in a folder of its own ($E2E_WORK), removed at the end: HOME, the XDG
# config, data, cache and runtime folders all point inside it, so a test never reads or
# writes the settings of the person running it. $BROWSER is a recorder that writes down
# every URL it is given (e2e_urls prints them), so no page ever reaches a real browser.
set -euo pipefail
e2e_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$e2e_lib_dir/../../scripts/xvfb.sh"

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/qirvan-e2e.XXXXXX")
QIRVAN_PID=""
e2e_cleanup() {
  local rc=$?
  set +e
  [ -n "$QIRVAN_PID" ] && kill "$QIRVAN_PID" 2>/dev/null && wait "$QIRVAN_PID" 2>/dev/null
  [ -n "${QIRVAN_XVFB_PID:-}" ] && kill "$QIRVAN_XVFB_PID" 2>/dev/null && wait "$QIRVAN_XVFB_PID" 2>/dev/null
  rm -rf "$E2E_WORK"
  exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 143' TERM INT # so the X server stops even when the run is cut short

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_WORK/urls" ]; then echo "--- URLs received:" >&2; cat "$E2E_WORK/urls" >&2; fi
  if [ -s "$E2E_WORK/qirvan.log" ]; then echo "--- program output:" >&2; tail -n 30 "$E2E_WORK/qirvan.log" >&2; fi
  exit 1
}

# The program's environment: a private home and XDG folders.
mkdir -p "$E2E_WORK/home" "$E2E_WORK/config" "$E2E_WORK/data" "$E2E_WORK/cache" "$E2E_WORK/sysxdg"
mkdir -m 700 "$E2E_WORK/runtime"
export HOME="$E2E_WORK/home"
export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data" XDG_CACHE_HOME="$E2E_WORK/cache"
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
# A bare desktop: no desktop environment and no registered URL handler, so the desktop
# services (and xdg-open, where installed) fall back to $BROWSER.
export XDG_CONFIG_DIRS="$E2E_WORK/sysxdg" XDG_DATA_DIRS="$E2E_WORK/sysxdg"
unset DEFAULT_BROWSER XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID || true
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR || true

# The "browser": one line per URL, appended in the order the URLs arrive.
cat >"$E2E_WORK/browser" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >>"${0%/*}/urls"
SH
chmod +x "$E2E_WORK/browser"
: >"$E2E_WORK/urls"
export BROWSER="$E2E_WORK/browser"

e2e_urls() { cat "$E2E_WORK/urls"; }
e2e_url_count() { wc -l <"$E2E_WORK/urls"; }
e2e_has_urls() { [ "$(e2e_url_count)" -ge "$1" ]; }
# Waits until the browser has received at least $1 URLs (10 s at most).
e2e_wait_urls() {
  wait_for 10 e2e_has_urls "$1" || fail "expected $1 URLs, got $(e2e_url_count)"
}

# Prints the id of a visible window whose title matches the pattern; fails when there is none.
qirvan_find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
# Waits (20 s at most) for a visible window whose title matches the pattern, prints its id.
qirvan_wait_window() {
  wait_for 20 qirvan_find_window "$1" || fail "no window named $1"
}

# Starts the program and waits until its main window is mapped and focused; sets
# QIRVAN_PID, QIRVAN_WID and the client area's place on the screen, QIRVAN_X, QIRVAN_Y.
qirvan_launch() {
  # A test that starts the program again keeps its X server.
  if [ -z "${QIRVAN_XVFB_PID:-}" ] || ! kill -0 "$QIRVAN_XVFB_PID" 2>/dev/null; then
    qirvan_start_xvfb || fail "no X server"
  fi
  "$@" >"$E2E_WORK/qirvan.log" 2>&1 &
  QIRVAN_PID=$!
  local title='^Zozirid gratuit offert par '
  qirvan_shown_or_ended() { qirvan_find_window "$title" >/dev/null || ! kill -0 "$QIRVAN_PID" 2>/dev/null; }
  wait_for 20 qirvan_shown_or_ended || fail "the main window did not show within 20 s"
  kill -0 "$QIRVAN_PID" 2>/dev/null || fail "the program ended before its window showed"
  QIRVAN_WID=$(qirvan_find_window "$title")
  xdotool windowfocus --sync "$QIRVAN_WID"
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$QIRVAN_WID")"
  QIRVAN_X=$X
  QIRVAN_Y=$Y
}

# Waits for the program to end by itself (10 s at most) and fails unless it exits with 0.
qirvan_wait_exit() {
  qirvan_ended() { ! kill -0 "$QIRVAN_PID" 2>/dev/null; }
  wait_for 10 qirvan_ended || fail "the program did not end"
  local status=0
  wait "$QIRVAN_PID" || status=$?
  QIRVAN_PID=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Clicks at a point given in a window's client coordinates. No --sync on the move:
# it waits for ever when the pointer is already there. The X server hands the program
# the move before the click, and the click before any key sent after it, so nothing
# needs to wait here.
qirvan_click_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# The same in the main window.
qirvan_click() {
  xdotool mousemove $((QIRVAN_X + $1)) $((QIRVAN_Y + $2)) click 1
}

# The whole text of the text area, read through the clipboard as a person would copy it.
qirvan_text() {
  # An empty text copies nothing, so the clipboard first holds a mark that means empty.
  # xclip stays to serve it: it must not hold our output open.
  local empty='<nothing copied>'
  printf '%s' "$empty" | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool key --clearmodifiers ctrl+a ctrl+c
  # The copy lands a moment later, and a read that races with it may hang: read again
  # until the text is there, or the mark has stayed 2 s, which means empty.
  local got="" was_read=""
  qirvan_copied() { got=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) && was_read=1 && [ "$got" != "$empty" ]; }
  wait_for 2 qirvan_copied || true
  xdotool key --clearmodifiers ctrl+End # drop the selection again
  [ -n "$was_read" ] || { echo "the clipboard could not be read" >&2; return 1; }
  [ "$got" == "$empty" ] || printf '%s' "$got"
}
# Succeeds when the text area holds exactly $1; what it holds is left in QIRVAN_TEXT.
qirvan_text_is() {
  QIRVAN_TEXT=$(qirvan_text)
  [ "$QIRVAN_TEXT" = "$1" ]
}

# Types Latin keys into the focused window.
qirvan_type() {
  xdotool type --delay 40 -- "$1"
}

# Waits (10 s at most) for the text area to hold exactly $1; fails printing both texts.
expect_text() {
  wait_for 10 qirvan_text_is "$1" || fail "expected text '$1', got '$QIRVAN_TEXT'"
}
