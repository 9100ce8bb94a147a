#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The input method as Fcitx5 runs it: a private daemon loads this build's addon, and a
# client on Fcitx5's D-Bus interface types into an input context and reads back what the
# input method commits, its preedit and its list, and flips its switches from the menu.
# With --bench, times the keys instead (nolist: with the word list switched off).
# Usage: test_engine.sh BUILD_DIR [--bench [KEYS [nolist]]]
. "$(dirname "$0")/lib.sh" "$@"
unset DISPLAY WAYLAND_DISPLAY || true
fcitx5_start_daemon
if [ "${2:-}" = --bench ]; then
  /usr/bin/python3 "$fcitx5_lib_dir/client.py" bench "${3:-200}" ${4:-} || fail "the benchmark failed"
else
  /usr/bin/python3 "$fcitx5_lib_dir/client.py" || fail "the input method did not type as expected"
fi
