#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The input method as installed: the daemon loads the addon from the installed addon
# folder, with the installed addon and input-method files, and the addon reads the
# installed word data (a word added to the installed name list is offered), not the
# source tree's.
# Usage: test_installed_engine.sh BUILD_DIR
. "$(dirname "$0")/lib.sh" "$@"
unset DISPLAY WAYLAND_DISPLAY || true
prefix=$FCITX5_WORK/prefix
for component in fcitx5 data; do
  cmake --install "$FCITX5_BUILD" --prefix "$prefix" --component "$component" >/dev/null || fail "install of $component failed"
done
addon=$(find "$prefix" -name qirvan.so)
[ "$addon" = "$prefix/lib/$(gcc -dumpmachine)/fcitx5/qirvan.so" ] || fail "the addon is installed as '$addon'"
for f in addon/qirvan.conf inputmethod/qirvan.conf; do
  [ -f "$prefix/share/fcitx5/$f" ] || fail "no share/fcitx5/$f"
done
printf 'قيروانو\tm\tqirvano\n' >>"$prefix/share/qirvan/lexicon/names.tsv"
FCITX5_ADDON_DIR=$(dirname "$addon")
FCITX5_SHARE_DIR=$prefix/share
fcitx5_start_daemon
got=$(/usr/bin/python3 "$fcitx5_lib_dir/client.py" candidates qirvano) || fail "the client failed"
[ "${got%%$'\t'*}" = "قيروانو" ] || fail "the installed addon offers '$got' for qirvano"
echo "installed addon: 1 passed, 0 failed"
