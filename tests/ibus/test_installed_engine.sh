#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The input method as installed: the daemon starts the engine that the installed component
# file names, and the engine reads the installed word data (a word added to the installed
# name list is offered), not the source tree's.
# Usage: test_installed_engine.sh BUILD_DIR
[ "${QIRVAN_IBUS_BUS:-}" = 1 ] || QIRVAN_IBUS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
. "$(dirname "$0")/lib.sh" "$1"
unset DISPLAY WAYLAND_DISPLAY || true
prefix=$IBUS_WORK/prefix
for component in ibus data; do
  cmake --install "$IBUS_BUILD" --prefix "$prefix" --component "$component" >/dev/null || fail "install of $component failed"
done
grep -q "<exec>$prefix/libexec/ibus-engine-qirvan --ibus</exec>" "$prefix/share/ibus/component/qirvan.xml" ||
  fail "the installed component does not start the installed engine"
printf 'قيروانو\tm\tqirvano\n' >>"$prefix/share/qirvan/lexicon/names.tsv"
export IBUS_COMPONENT_PATH="$prefix/share/ibus/component:/usr/share/ibus/component"
ibus_start_daemon
got=$(/usr/bin/python3 "$ibus_lib_dir/client.py" candidates qirvano) || fail "the client failed"
[ "${got%%$'\t'*}" = "قيروانو" ] || fail "the installed engine offers '$got' for qirvano"
echo "installed engine: 1 passed, 0 failed"
