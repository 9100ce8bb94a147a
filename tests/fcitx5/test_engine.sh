#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The input method as Fcitx5 runs it: a private daemon loads this build's addon, and a
# client on Fcitx5's D-Bus interface types into an input context and reads back what the
# input method commits, its preedit and its list, and flips its switches from the menu.
# Usage: test_engine.sh BUILD_DIR
. "$(dirname "$0")/lib.sh" "$@"
unset DISPLAY WAYLAND_DISPLAY || true
fcitx5_start_daemon
/usr/bin/python3 "$fcitx5_lib_dir/client.py" || fail "the input method did not type as expected"
