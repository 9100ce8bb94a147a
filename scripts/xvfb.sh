# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: starts a virtual X server and exports DISPLAY. The caller stops it (its pid is
# in QIRVAN_XVFB_PID). The server picks a free display itself and says which once it
# accepts connections, so two runs never race for one display. The first argument is
# no longer needed and is ignored; an optional second one gives the screen, e.g.
# 2000x1300x24 for a window scaled to 200 %.
# A server that names its display and then does not answer (seen when another server on
# the same display was going away) is stopped and another one started, a few times.
qirvan_start_xvfb() {
  local screen=${2:-1280x800x24}
  local numfile attempt
  for attempt in 1 2 3; do
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
    QIRVAN_XVFB_PID=$!
    for _ in $(seq 200); do
      # The number is whole once its line ends.
      if [ "$(wc -l <"$numfile" 2>/dev/null)" = 1 ] && grep -qx '[0-9][0-9]*' "$numfile"; then
        export DISPLAY=":$(cat "$numfile")"
        # It may take a moment to answer after naming its display.
        for _ in $(seq 20); do
          if xdpyinfo >/dev/null 2>&1; then
            rm -f "$numfile"
            return 0
          fi
          kill -0 "$QIRVAN_XVFB_PID" 2>/dev/null || break
          sleep 0.1
        done
        break
      fi
      kill -0 "$QIRVAN_XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    rm -f "$numfile"
    kill "$QIRVAN_XVFB_PID" 2>/dev/null && wait "$QIRVAN_XVFB_PID" 2>/dev/null
    unset DISPLAY
  done
  QIRVAN_XVFB_PID=""
  echo "Xvfb did not start" >&2
  return 1
}
