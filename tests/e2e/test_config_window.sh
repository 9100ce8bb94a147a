#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The configuration window in the real program: opened with a click on the toolbar, the
# default table saved through the real save dialog under a typed name, and the file's
# bytes compared with the 531 bytes a default keyboard file holds.
. "$(dirname "$0")/lib.sh"
qirvan_launch "$1"
work=$E2E_WORK

qirvan_click 75 20                # the configuration key, SpeedButton104 at 57,2 (37 × 37)
config=$(qirvan_wait_window '^Configuration$')
qirvan_click_in "$config" 113 22  # "Enregistrer le clavier", SpeedButton3 at 8,3 in Panel3
dialog=$(qirvan_wait_window '^Enregistrer sous$')
xdotool mousemove --window "$dialog" 200 100 windowfocus --sync "$dialog"
target="$work/defaut.clav"        # typed without its extension, which is added
xdotool type --delay 20 "${target%.clav}"
xdotool key Return

saved() { [ -s "$target" ]; }
wait_for 10 saved || true # what is there is looked at below
[ -f "$target" ] || { ls -la "$work" >&2; fail "nothing saved at $target"; }
[ ! -e "${target%.clav}" ] || fail "saved without the extension"

# The default table, column by column, each cell on its own CR LF line.
{
  printf '16\r\n10\r\n'
  for cell in a A b B c C d D e E  ا أ ب ب ش ش د ض ع ع \
              f F g G h H i I j J  ف ف ع ع ه ح إ إ ج ج \
              k K l L m M n N o O  ك ك ل ل م م ن ن أ ؤ \
              p P q Q r R s S t T  ب ب ق ق ر ر س ص ت ط \
              u U v V w W x X y Y  ى ئ ف ف و و ص ص ي ي; do
    printf '%s\r\n' "$cell"
  done
  for cell in z Z '?' , ';' _ = + '' ''  ز ظ ؟ ، ؛ ـ $'\u064B' $'\u0651' '' ''; do printf '%s\r\n' "$cell"; done
  for _ in $(seq 20); do printf '\r\n'; done
  for cell in 0 1 2 3 4 5 6 7 8 9  0 أ ء ع ح خ ط ح ق ص; do printf '%s\r\n' "$cell"; done
} > "$work/expected"

size=$(stat -c %s "$target")
[ "$size" -eq 531 ] || echo "saved $size bytes, expected 531"
cmp "$work/expected" "$target" || fail "the saved file is not the default keyboard file"
echo "saved the default keyboard file byte for byte"
