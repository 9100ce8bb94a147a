#!/usr/bin/env bash
# Start-up time: from exec to the end of the main window's first paint, on a real X
# server (a virtual one when there is no display). Prints each run and the median.
# Usage: bench/startup.sh [runs] [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${2:-build}
probe="$build/bench/qirvan_startup_probe"
[ -x "$probe" ] || { echo "build $probe first (cmake --build $build)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  . scripts/xvfb.sh
  qirvan_start_xvfb 80
  trap 'kill $QIRVAN_XVFB_PID 2>/dev/null || true' EXIT
fi
"$probe" "$(date +%s%N)" >/dev/null 2>&1 # warm the caches once
times=()
for _ in $(seq "$runs"); do
  times+=("$("$probe" "$(date +%s%N)" 2>/dev/null)")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "runs %d  min %.1f ms  median %.1f ms  max %.1f ms\n", NR, a[1], a[int((NR+1)/2)], a[NR]}'
