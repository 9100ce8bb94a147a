#!/usr/bin/env bash
# The configuration window in the real program: opened with a click on the toolbar, the
# default table saved through the real save dialog under a typed name, and the file's
# bytes compared with the 531 bytes a default keyboard file holds.
set -euo pipefail
qirvan=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xvfb.sh"

work=$(mktemp -d)
app=""
cleanup() {
  local rc=$?
  set +e
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "${QIRVAN_XVFB_PID:-}" ] && kill "$QIRVAN_XVFB_PID" 2>/dev/null && wait "$QIRVAN_XVFB_PID" 2>/dev/null
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
qirvan_start_xvfb 70

# Waits for a window whose title matches, prints its id.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}

# Clicks at a point of a window, in the window's own coordinates.
click_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

XDG_RUNTIME_DIR=$work HOME=$work "$qirvan" >/dev/null 2>&1 &
app=$!
main=$(wait_window '^Zozirid')
sleep 0.3

click_in "$main" 75 20          # the configuration key, SpeedButton104 at 57,2 (37 × 37)
config=$(wait_window '^Configuration$')
sleep 0.3
click_in "$config" 113 22       # "Enregistrer le clavier", SpeedButton3 at 8,3 in Panel3
dialog=$(wait_window '^Enregistrer sous$')
sleep 0.5
xdotool mousemove --window "$dialog" 200 100 windowfocus --sync "$dialog"
target="$work/defaut"           # no extension: none may be added
xdotool type --delay 20 "$target"
sleep 0.3
xdotool key Return

for _ in $(seq 50); do [ -s "$target" ] && break; sleep 0.1; done
[ -f "$target" ] || { echo "nothing saved at $target"; ls -la "$work"; exit 1; }
[ ! -e "$target.clav" ] || { echo "an extension was added"; exit 1; }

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
cmp "$work/expected" "$target"
echo "saved the default keyboard file byte for byte"
