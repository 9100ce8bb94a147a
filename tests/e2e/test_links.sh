#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a real X server hands its links to the desktop, whose $BROWSER
# writes down every URL it is given. Types a text, clicks real buttons at their places,
# asks the window to close, and reads what the "browser" got.
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# A polite close request, as a window manager's close box sends it (WM_DELETE_WINDOW).
cat >"$E2E_WORK/close.c" <<'C'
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
cc -o "$E2E_WORK/close" "$E2E_WORK/close.c" -lX11

qirvan_launch "$bin"

# The transliteration mode is on: "salam & b", return, "t" becomes سالام & ب, a line break, ت.
qirvan_type 'salam & b'
xdotool key Return
qirvan_type 't'

# One click at a time, each waiting for its URL, so these arrive in the order clicked.
qirvan_click 652 20   # Google, in the toolbar
e2e_wait_urls 1
qirvan_click 50 298   # French, second of the translate column (Panel4 at 0,209)
e2e_wait_urls 2
qirvan_click 339 20   # the heart
e2e_wait_urls 3
qirvan_click 646 521  # the radio zone of the link strip (Panel3 at 0,488)
e2e_wait_urls 4
qirvan_click 210 520  # the product logo
e2e_wait_urls 5

"$E2E_WORK/close" "$QIRVAN_WID"
qirvan_wait_exit
e2e_wait_urls 7
! wait_for 1 e2e_has_urls 8 || fail "an eighth page was opened" # 1 s: long enough for a stray one to show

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
URLS
)
# The two closing pages: the program asks for both, but each goes through its own
# launcher, and which reaches the browser first is up to the system.
expected_close=$(cat <<URLS
http://$portal/go/go-Qirvan.php?go=Qirvan-close1
http://$portal/go/go-Qirvan.php?go=Qirvan-close2
URLS
)
[ "$(e2e_url_count)" -eq 7 ] || fail "expected exactly 7 URLs"
got=$(e2e_urls | head -n 5)
got_close=$(e2e_urls | tail -n 2 | LC_ALL=C sort)
if [ "$got" != "$expected" ] || [ "$got_close" != "$expected_close" ]; then
  diff <(echo "$expected"; echo "$expected_close") <(echo "$got"; echo "$got_close") >&2 || true
  fail "the browser did not get the expected URLs"
fi
echo "ok: 5 URLs reached the browser in the order clicked, then both closing pages"
