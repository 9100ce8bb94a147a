#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as installed (a staged install of this build, not the build folder): its
# command line, and a keyboard file named on it drives the typing in a real X server.
# Usage: test_installed_program.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
. "$(dirname "$0")/../e2e/lib.sh"
work=$E2E_WORK/install # removed with the rest of the test's folder
mkdir -p "$work"

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
qirvan=$work/root/usr/bin/qirvan

# The installed qirvan-words reads the installed word list.
words=$(echo salam | "$work/root/usr/bin/qirvan-words") || fail "qirvan-words failed"
[[ ${words%%$'\t'*} == "سلام" ]] || fail "qirvan-words gave '$words'"

# --version and --help print and stop, without any display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$qirvan" --version) || fail "--version failed"
[[ $out == "qirvan $version"* && $out != *$'\n'* ]] || fail "--version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$qirvan" --help) || fail "--help failed"
for part in 'Utilisation :' 'Affiche cette aide' 'Affiche la version' '[fichier.clav]' 'Fichier clavier (.clav)'; do
  [[ $out == *"$part"* ]] || fail "--help lacks '$part': $out"
done
status=0
err=$(env -u DISPLAY "$qirvan" --inconnue 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [[ $err == *'Option inconnue'* ]] || fail "a wrong option gave status $status: $err"

# A table of one column pair and one row: a gives ظ instead of ا. Cells outside the file's
# counts keep the defaults, so b still gives ب.
printf '2\r\n1\r\nx\r\n\xd8\xb8\r\n' > "$work/a donne zah.clav"
qirvan_launch "$qirvan" "$work/a donne zah.clav"
qirvan_type "ab"
expect_text "ظب"
echo "installed program: all checks passed"
