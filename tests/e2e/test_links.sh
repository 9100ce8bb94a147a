#!/usr/bin/env bash
# The real program under a real X server hands its links to the desktop: $BROWSER is a
# script that writes down every URL it is given. Types a text, clicks real buttons at
# their places, asks the window to close, and reads what the "browser" got.
set -euo pipefail
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "${QIRVAN_XVFB_PID:-}" ] && kill "$QIRVAN_XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- URLs received:" >&2; cat "$work/urls" >&2 || true; exit 1; }

# The "browser": one line per URL, with its process id, which tells the order in which
# the program launched them.
cat >"$work/browser" <<'SH'
#!/bin/sh
printf '%s %s\n' "$$" "$1" >>"${0%/*}/urls"
SH
chmod +x "$work/browser"
: >"$work/urls"

# A polite close request, as a window manager's close box sends it (WM_DELETE_WINDOW).
cat >"$work/close.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
C
cc -o "$work/close" "$work/close.c" -lX11

# A bare desktop: no desktop environment, no registered URL handler, so the desktop
# services (and xdg-open, where installed) fall back to $BROWSER.
export BROWSER="$work/browser"
unset DEFAULT_BROWSER XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID || true
mkdir -p "$work/xdg"
export XDG_CONFIG_HOME="$work/xdg" XDG_DATA_HOME="$work/xdg" XDG_CONFIG_DIRS="$work/xdg" XDG_DATA_DIRS="$work/xdg"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

source "$here/../../scripts/xvfb.sh"
qirvan_start_xvfb 120

"$bin" &
app=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zozirid gratuit offert par ' | head -1)
[ -n "$wid" ] || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y of the client area
xdotool windowfocus --sync "$wid"
sleep 0.3

# The transliteration mode is on: "salam & b", return, "t" becomes سالام & ب, a line break, ت.
xdotool type --delay 40 'salam & b'
xdotool key Return
xdotool type --delay 40 't'
sleep 0.3

count() { wc -l <"$work/urls"; }
wait_for() { # number of URLs
    for _ in $(seq 100); do
        [ "$(count)" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "expected $1 URLs"
}
click() { # x y relative to the client area
    xdotool mousemove --sync $((X + $1)) $((Y + $2))
    sleep 0.1
    xdotool click 1
}

click 652 20   # Google, in the toolbar
wait_for 1
click 50 298   # French, second of the translate column (Panel4 at 0,209)
wait_for 2
click 339 20   # the heart
wait_for 3
click 646 521  # the radio zone of the link strip (Panel3 at 0,488)
wait_for 4
click 210 520  # the product logo
wait_for 5

"$work/close" "$wid"
status=0
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end on the close request"
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "exit status $status"
wait_for 7

# Host names as this build was configured.
settings="$(dirname "$bin")/generated/qirvan/BuildSettings.h"
host() { sed -n "s/.*[* ]$1 = \"\(.*\)\";/\1/p" "$settings"; }
google=$(host googleHost) translate=$(host translateHost) portal=$(host portalHost)
[ -n "$google" ] && [ -n "$translate" ] && [ -n "$portal" ] || fail "no host names in $settings"

text='%D8%B3%D8%A7%D9%84%D8%A7%D9%85%20%26%20%D8%A8'
expected=$(cat <<URLS
http://$google/#hl=fr&q=$text%0D%0A%D8%AA
https://$translate/#auto/fr/$text%0A%D8%AA
http://$portal/go/go-Qirvan.php?go=Qirvan-soutenir
http://$portal/go/go-Mizrana.php?go=radio
http://$portal/go/go-Qirvan.php?go=Qirvan-co
http://$portal/go/go-Qirvan.php?go=Qirvan-close1
http://$portal/go/go-Qirvan.php?go=Qirvan-close2
URLS
)
got=$(sort -n "$work/urls" | cut -d' ' -f2-)
if [ "$got" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$got") >&2 || true
    fail "the browser did not get the expected URLs in order"
fi
echo "ok: 7 URLs reached the browser in order"
