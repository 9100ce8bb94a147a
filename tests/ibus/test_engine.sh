#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine as IBus runs it: a private daemon starts it from the build's component file,
# and a client types into an input context and reads back what the engine commits, its
# preedit and its list. With --bench, times the keys instead (nolist: with the word
# list switched off).
# Usage: test_engine.sh BUILD_DIR [--bench [KEYS [nolist]]]
[ "${QIRVAN_IBUS_BUS:-}" = 1 ] || QIRVAN_IBUS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
. "$(dirname "$0")/lib.sh" "$1"
unset DISPLAY WAYLAND_DISPLAY || true
ibus_start_daemon
if [ "${2:-}" = --bench ]; then
  /usr/bin/python3 "$ibus_lib_dir/client.py" bench "${3:-200}" ${4:-} || fail "the benchmark failed"
else
  /usr/bin/python3 "$ibus_lib_dir/client.py" cases || fail "the engine did not type as expected"
fi
