#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time: from exec to the end of the main window's first paint, on a real X
# server (a virtual one when there is no display), next to the floor: an empty Qt
# Widgets window of the same size, timed the same way. The two probes run interleaved,
# taking turns at going first, so load from elsewhere on the machine falls on both alike.
# Prints, for each, min, quartiles, median and max; then the ratio of the medians and the
# median of the ratios of each pair of runs taken side by side.
# Usage: bench/startup.sh [runs] [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${2:-build}
probe="$build/bench/qirvan_startup_probe"
floor="$build/bench/qirvan_bare_window_probe"
for p in "$probe" "$floor"; do
  [ -x "$p" ] || { echo "build $p first (cmake --build $build --target $(basename "$p"))" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  . scripts/xvfb.sh
  qirvan_start_xvfb
  trap 'kill $QIRVAN_XVFB_PID 2>/dev/null || true' EXIT
fi
once() { "$1" "$(date +%s%N)" 2>/dev/null; }
once "$probe" >/dev/null # warm the caches once
once "$floor" >/dev/null
load_before=$(cut -d" " -f1-3 /proc/loadavg)
qirvan=() bare=()
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then
    qirvan+=("$(once "$probe")"); bare+=("$(once "$floor")")
  else
    bare+=("$(once "$floor")"); qirvan+=("$(once "$probe")")
  fi
done
stats() { # label, times
  local label=$1; shift
  printf '%s\n' "$@" | sort -n | awk -v label="$label" '{a[NR]=$1} END {
    printf "%-12s runs %d  min %6.1f  q1 %6.1f  median %6.1f  q3 %6.1f  max %6.1f ms\n",
      label, NR, a[1], a[int((NR+3)/4)], a[int((NR+1)/2)], a[int((3*NR+3)/4)], a[NR]}'
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "load average (1, 5, 15 min): $load_before before, $(cut -d" " -f1-3 /proc/loadavg) after"
stats qirvan "${qirvan[@]}"
stats bare-window "${bare[@]}"
ratios=()
for i in "${!qirvan[@]}"; do ratios+=("$(awk -v q="${qirvan[$i]}" -v b="${bare[$i]}" 'BEGIN {printf "%.3f", q / b}')"); done
awk -v q="$(median "${qirvan[@]}")" -v b="$(median "${bare[@]}")" -v r="$(median "${ratios[@]}")" \
  'BEGIN {printf "ratio of medians %.2f  (median of paired ratios %.2f)\n", q / b, r}'
