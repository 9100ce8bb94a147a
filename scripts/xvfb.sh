# Sourced: starts a virtual X server on a free display and exports DISPLAY.
# The server stops when the sourcing shell exits. An optional second argument gives the
# screen, e.g. 2000x1300x24 for a window scaled to 200 %.
qirvan_start_xvfb() {
  local n=${1:-90}
  local screen=${2:-1280x800x24}
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  QIRVAN_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}
