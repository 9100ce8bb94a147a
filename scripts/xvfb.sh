# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: starts a virtual X server and exports DISPLAY. The caller stops it (its pid is
# in QIRVAN_XVFB_PID). The server picks a free display itself and says which once it
# accepts connections, so two runs never race for one display. The first argument is
# no longer needed and is ignored; an optional second one gives the screen, e.g.
# 2000x1300x24 for a window scaled to 200 %.
# -noreset: by default the server resets each time its last client leaves (the start-up
# check below, a search before the program is there) and turns away whoever connects
# during the reset.
. "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
qirvan_start_xvfb() {
  local screen=${2:-1280x800x24}
  local numfile log
  numfile=$(mktemp)
  log=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$numfile" >"$log" 2>&1 &
  QIRVAN_XVFB_PID=$!
  # The number is whole once its line ends; then the server must answer.
  qirvan_xvfb_named() { [ "$(wc -l <"$numfile")" = 1 ] && grep -qx '[0-9][0-9]*' "$numfile"; }
  qirvan_xvfb_named_or_ended() { qirvan_xvfb_named || ! kill -0 "$QIRVAN_XVFB_PID" 2>/dev/null; }
  if wait_for 20 qirvan_xvfb_named_or_ended && qirvan_xvfb_named; then
    export DISPLAY=":$(cat "$numfile")"
    if wait_for 20 xdpyinfo >/dev/null 2>&1; then
      rm -f "$numfile" "$log"
      return 0
    fi
    echo "Xvfb named display $DISPLAY but did not answer there within 20 s" >&2
  elif kill -0 "$QIRVAN_XVFB_PID" 2>/dev/null; then
    echo "Xvfb did not name a display within 20 s" >&2
  else
    echo "Xvfb ended without naming a display" >&2
  fi
  sed 's/^/Xvfb: /' "$log" >&2
  kill "$QIRVAN_XVFB_PID" 2>/dev/null && wait "$QIRVAN_XVFB_PID" 2>/dev/null
  rm -f "$numfile" "$log"
  unset DISPLAY
  QIRVAN_XVFB_PID=""
  return 1
}
