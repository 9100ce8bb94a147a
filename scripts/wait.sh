# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: waiting for something to happen, by asking again until a deadline, never by
# sleeping a fixed time and hoping.
#   wait_for SECONDS COMMAND...   runs COMMAND every 50 ms until it succeeds (status 0) or
#                                 SECONDS have passed (status 1). COMMAND's output is kept.
wait_for() {
  local deadline=$((${EPOCHREALTIME/./} + ${1%.*} * 1000000))
  shift
  while :; do
    "$@" && return 0
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
