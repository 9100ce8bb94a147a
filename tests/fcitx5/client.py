#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A Fcitx5 client as an application would be one, on Fcitx5's own D-Bus interface: an
# input context with Qirvan, fed key events; it keeps the text the input method commits
# (and tells it back as the surrounding text), the preedit and the list, which it draws
# itself (the client-side panel), as a Wayland or KDE application does. With bench, times
# the keys instead (nolist: with the word list switched off).
# The commit and the preedit come before a key's answer; the panel with its list comes
# after it, once Fcitx5's loop gets to it, and until then the panel of an earlier key stays:
# a panel is the word's once it came after the preedit shown now (wait_for_panel,
# wait_for_list).
# Usage: client.py | client.py bench [KEYS [nolist]] | client.py candidates LATIN
import os
import statistics
import sys
import time

from gi.repository import Gio, GLib

from panel import Panel

SERVICE = "org.fcitx.Fcitx5"
IC = "org.fcitx.Fcitx.InputContext1"
NO_AUTO_START = Gio.DBusCallFlags.NO_AUTO_START
# Fcitx5's capability flags
PREEDIT, FORMATTED_PREEDIT, SURROUNDING_TEXT, CLIENT_SIDE_PANEL = 1 << 1, 1 << 4, 1 << 6, 1 << 39
VERTICAL = 1  # the list's layout hint
KEYSYMS = {"space": 0x20, "apostrophe": 0x27, "comma": 0x2c, "BackSpace": 0xff08, "Tab": 0xff09,
           "ISO_Left_Tab": 0xfe20, "Return": 0xff0d, "Escape": 0xff1b, "Up": 0xff52, "Down": 0xff54}
MODIFIERS = {"shift": 1 << 0, "ctrl": 1 << 2, "alt": 1 << 3}

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def pump(seconds=0.0):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.002)


def call(path, interface, method, args=None):
    return bus.call_sync(SERVICE, path, interface, method, args, None, NO_AUTO_START, 5000, None).unpack()


class Client:
    def __init__(self, surrounding=True):
        self.path, _uuid = call("/org/freedesktop/portal/inputmethod", "org.fcitx.Fcitx.InputMethod1",
                                "CreateInputContext", GLib.Variant("(a(ss))", ([("program", "qirvan-test")],)))
        self.surrounding = surrounding
        self.text = ""
        self.preedit = ""
        self.candidates = []
        self.labels = []
        self.highlighted = -1
        self.layout = 0
        self.forwarded = []
        self.listed_for = None  # the preedit shown when the last panel came
        # When the last commit, preedit and list came, and how many lists, for the timings.
        self.committed_at = self.preedit_at = self.listed_at = 0.0
        self.lists = 0
        bus.signal_subscribe(None, IC, None, self.path, None, Gio.DBusSignalFlags.NONE, self._signal)
        caps = PREEDIT | FORMATTED_PREEDIT | CLIENT_SIDE_PANEL | (SURROUNDING_TEXT if surrounding else 0)
        self.ic("SetCapability", GLib.Variant("(t)", (caps,)))
        self.focus_in()
        self._tell_surrounding()

    def ic(self, method, args=None):
        return call(self.path, IC, method, args)

    # --- what the input method sends
    def _signal(self, _conn, _sender, _path, _iface, name, params):
        now = time.perf_counter()
        args = params.unpack()
        if name == "CommitString":
            self.committed_at = now
            self.text += args[0]
            self._tell_surrounding()
        elif name == "UpdateFormattedPreedit":
            self.preedit = "".join(text for text, _format in args[0])
            self.preedit_at = now
        elif name == "UpdateClientSideUI":
            _preedit, _cursor, _up, _down, candidates, index, layout, _prev, _next = args
            self.labels = [label for label, _word in candidates]
            self.candidates = [word for _label, word in candidates]
            self.highlighted = index
            self.layout = layout
            self.listed_for = self.preedit
            if candidates:
                self.lists += 1
                self.listed_at = now
        elif name == "DeleteSurroundingText":
            offset, count = args
            end = len(self.text) + offset
            self.text = self.text[:end] + self.text[end + count:]
            self._tell_surrounding()
        elif name == "ForwardKey":
            self.forwarded.append(args[0])

    def _tell_surrounding(self):
        if self.surrounding:
            n = len(self.text)
            self.ic("SetSurroundingText", GLib.Variant("(suu)", (self.text, n, n)))

    # --- what the application does
    def focus_in(self):
        self.ic("FocusIn")
        pump(0.05)

    def focus_out(self):
        self.ic("FocusOut")
        pump(0.05)

    def reset(self):
        self.ic("Reset")
        pump(0.05)

    def key(self, name):
        """Presses and releases a key ('a', 'space', 'ctrl+a', 'shift+ISO_Left_Tab'); returns
        whether the input method took the press."""
        *mods, keyname = name.split("+")
        state = 0
        for m in mods:
            state |= MODIFIERS[m]
        keysym = KEYSYMS.get(keyname, ord(keyname) if len(keyname) == 1 else None)
        if keysym is None:
            sys.exit(f"FAIL: no key named {keyname}")
        taken = self.ic("ProcessKeyEvent", GLib.Variant("(uuubu)", (keysym, 0, state, False, 0)))[0]
        self.ic("ProcessKeyEvent", GLib.Variant("(uuubu)", (keysym, 0, state, True, 0)))
        pump(0.01)
        return taken

    def type(self, keys):
        return [self.key(k) for k in keys]

    def wait_for_panel(self, seconds=10):
        """Waits for the panel of the word in the preedit now (False: none by the deadline)."""
        return wait_for(lambda: self.listed_for == self.preedit, seconds)

    def wait_for_list(self, seconds=10):
        """Waits for the list of the word as typed (False: none came by the deadline)."""
        return wait_for(lambda: self.listed_for == self.preedit and self.candidates, seconds)

    def clear(self):
        self.key("Escape")
        self.key("Escape")
        self.text = ""
        self._tell_surrounding()
        pump(0.02)

    def wait_for_words(self):
        """The words load in the background: types a word until its list shows, then an
        English word until it is kept in its list (the words' model, which comes last)."""
        deadline = time.monotonic() + 30
        for word, shown, what in (("salam", lambda: True, "the word list never showed"),
                                  ("meeting", lambda: "meeting" in self.candidates, "meeting never stayed Latin")):
            while True:
                self.clear()
                self.type(list(word))
                listed = self.wait_for_list(0.2) and shown()
                self.clear()
                if listed:
                    break
                if time.monotonic() >= deadline:
                    sys.exit(f"FAIL: {what}")
                pump(0.2)


def keys_of(text):
    names = {" ": "space", "'": "apostrophe"}
    return [names.get(ch, ch) for ch in text]


# (name, keys, committed text, preedit after, list shown after)
CASES = [
    ("a letter, then Space", ["b", "space"], "ب ", "", False),
    ("the apostrophe changes the word's last letter", ["s", "apostrophe", "space"], "ش ", "", False),
    ("the apostrophe twice goes round the relatives", ["t", "apostrophe", "apostrophe", "space"], "ة ", "", False),
    ("the preedit shows the word key by key", ["b", "s"], "", "بس", None),
    ("digits are letters", ["7", "space"], "ح ", "", False),
    ("Tab takes the highlighted word", keys_of("sabah") + ["Tab"], "صباح", "", False),
    ("the list shows under the word", keys_of("sabah"), "", None, True),
    ("Escape drops the word and its list", keys_of("sabah") + ["Escape"], "", "", False),
    ("BackSpace edits the word", ["b", "s", "BackSpace", "space"], "ب ", "", False),
    ("BackSpace on the last letter drops the word", ["b", "BackSpace"], "", "", False),
    ("Ctrl with a key commits the word first", ["b", "ctrl+a"], "ب", "", False),
    ("a sign of the table ends the word", ["b", "comma"], "ب،", "", False),
    ("the apostrophe after a commit changes the committed letter", ["t", "Return", "apostrophe"], "ث", "", False),
    ("the apostrophe with nothing to change types itself", ["b", "space", "apostrophe"], "ب '", "", False),
]


class Results:
    def __init__(self):
        self.passed = 0
        self.failures = []

    def check(self, ok, message):
        if ok:
            self.passed += 1
        else:
            self.failures.append(message)


def run_case(client, name, keys, text, preedit, listed):
    client.clear()
    client.type(keys)
    if listed:
        client.wait_for_list()
    else:
        client.wait_for_panel()
    errors = []
    if text is not None and client.text != text:
        errors.append(f"committed {client.text!r}, expected {text!r}")
    if preedit is not None and client.preedit != preedit:
        errors.append(f"preedit {client.preedit!r}, expected {preedit!r}")
    if listed is not None and bool(client.candidates) != listed:
        errors.append(f"list {'shown' if client.candidates else 'hidden'}: {client.candidates}")
    return [f"{name}: {e}" for e in errors]


def cases():
    r = Results()
    client = Client()
    client.wait_for_words()
    for case in CASES:
        errors = run_case(client, *case)
        r.check(not errors, "; ".join(errors))

    # Enter: the Arabic as typed, never a word of the list.
    client.clear()
    client.type(keys_of("sabah"))
    typed = client.preedit
    taken = client.key("Return")
    r.check(taken and typed and client.text == typed and "ص" not in typed,
            f"Enter committed {client.text!r} for the preedit {typed!r}")

    # The list: one column, no numbers; Down, Up and Shift+Tab move the highlight, Tab
    # takes the highlighted word.
    client.clear()
    client.type(keys_of("salam"))
    client.wait_for_list()
    words = list(client.candidates)
    shape = (client.layout, set(client.labels), client.highlighted)
    client.key("Down")
    wait_for(lambda: client.highlighted == 1, 10)
    after_down = client.highlighted
    client.key("Up")
    wait_for(lambda: client.highlighted == 0, 10)
    after_up = client.highlighted
    client.key("shift+ISO_Left_Tab")
    wait_for(lambda: client.highlighted > 0, 10)
    after_back_tab = client.highlighted
    client.key("Tab")
    r.check(shape == (VERTICAL, {""}, 0), f"the list's layout, labels and highlight: {shape}")
    r.check(len(words) >= 2 and (after_down, after_up) == (1, 0) and after_back_tab not in (0, -1)
            and client.text == words[after_back_tab],
            f"highlight {after_down, after_up, after_back_tab}, took {client.text!r} of {words}")

    # A click on the list takes that word.
    client.clear()
    client.type(keys_of("salam"))
    client.wait_for_list()
    words = list(client.candidates)
    client.ic("SelectCandidate", GLib.Variant("(i)", (2,)))
    pump(0.05)
    r.check(len(words) >= 3 and client.text == words[2] and client.preedit == "",
            f"a click on {words[2:3]} committed {client.text!r}")

    # Reset (a click in the text) keeps the word as typed; so does the focus leaving, and
    # the word is gone when the focus comes back.
    for what, action in (("reset", client.reset), ("focus out", client.focus_out)):
        client.clear()
        client.type(["b"])
        action()
        client.focus_in()
        committed = client.text
        client.type(["s", "space"])
        r.check((committed, client.text) == ("ب", "بس "),
                f"{what}: committed {committed!r}, then {client.text!r} after s and Space")

    # Another input method chosen in the middle of a word (Ctrl+Space, Fcitx5's own key):
    # the word goes in once.
    client.clear()
    client.type(["b", "s", "ctrl+space"])
    switched = call("/controller", "org.fcitx.Fcitx.Controller1", "CurrentInputMethod")[0]
    r.check((switched, client.text, client.preedit) == ("keyboard-us", "بس", ""),
            f"switching to {switched}: committed {client.text!r}, preedit {client.preedit!r}")
    client.key("ctrl+space")

    # The menu's switches, as KDE's panel shows them.
    panel = Panel(bus, pump)
    pump(0.2)
    labels = {name: panel.properties.get(name, {}).get("label") for name in
              ("qirvan-ta3reeb", "qirvan-suggestions", "qirvan-space-takes-first")}
    states = {name: panel.checked(name) for name in labels}
    r.check(labels == {"qirvan-ta3reeb": "Ta3reeb", "qirvan-suggestions": "Suggestions de mots",
                       "qirvan-space-takes-first": "Espace choisit le premier mot"}, f"the menu: {labels}")
    r.check(states == {"qirvan-ta3reeb": True, "qirvan-suggestions": True, "qirvan-space-takes-first": False},
            f"the switches at start: {states}")

    # "Mon arabe": a menu of the dialects, Automatique marked at first (KDE's panel shows
    # the mark as the icon); the one chosen is marked, written for the window, and ranks the
    # words it writes.
    dialects = ["qirvan-dialect-" + code for code in ("auto", "msa", "ma", "dz", "tn", "eg", "lev", "gulf")]
    menu = panel.open_menu("qirvan-dialect")
    r.check((panel.properties.get("qirvan-dialect", {}).get("label"), list(menu), list(menu.values())) == (
        "Mon arabe", dialects, list(zip(["Automatique", "Standard", "Marocain", "Algérien", "Tunisien", "Égyptien",
                                         "Levantin", "Golfe"], [True] + [False] * 7))),
            f"the menu Mon arabe: {menu}")
    for chosen, code, first in (("qirvan-dialect-eg", "eg", "معاك"), ("qirvan-dialect-lev", "lev", "معك")):
        menu = panel.choose("qirvan-dialect", chosen)
        marked = [menu[d][1] for d in dialects] == [d == chosen for d in dialects]
        client.clear()
        client.type(keys_of("ma3ak"))
        client.wait_for_list()
        with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "qirvan", "qirvan.ini"), encoding="utf-8") as f:
            saved = f.read()
        r.check(marked and client.candidates[:1] == [first] and f"dialect={code}" in saved,
                f"{chosen}: marked {marked}, ma3ak gives {client.candidates}; the file {saved!r}")
    panel.choose("qirvan-dialect", "qirvan-dialect-auto")

    # An English word stays in Latin letters: Tab takes it, and so does Space with the switch on.
    for end, switched, then in (("Tab", False, ""), ("space", True, " ")):
        panel.set("qirvan-space-takes-first", switched)
        client.clear()
        client.type(keys_of("meeting") + [end])
        r.check(client.text == "meeting" + then, f"meeting, {end}: committed {client.text!r}")
    panel.set("qirvan-space-takes-first", False)

    # Space takes the highlighted word when "Espace choisit le premier mot" is on.
    panel.set("qirvan-space-takes-first", True)
    client.clear()
    client.type(keys_of("sabah") + ["space"])
    r.check(client.text == "صباح ", f"Space with the switch on committed {client.text!r}")
    panel.set("qirvan-space-takes-first", False)

    # Suggestions off: no list, and the window's preferences say so.
    panel.set("qirvan-suggestions", False)
    client.clear()
    client.type(keys_of("sabah"))
    client.wait_for_panel()
    ini = os.path.join(os.environ["XDG_CONFIG_HOME"], "qirvan", "qirvan.ini")
    with open(ini, encoding="utf-8") as f:
        saved = f.read()
    r.check(not client.candidates and client.preedit != "" and "wordSuggestions=false" in saved,
            f"suggestions off still show {client.candidates}; the file holds {saved!r}")
    # Tab with no list: the word goes in, and the Tab on to the application.
    client.clear()
    taken = client.type(["b", "Tab"])
    r.check(taken == [True, False] and client.text == "ب" and client.preedit == "",
            f"Tab with no list: taken {taken}, committed {client.text!r}")
    panel.set("qirvan-suggestions", True)

    # Ta3reeb off: every key is the application's, and the word typed so far goes in.
    client.clear()
    client.type(["b"])
    panel.set("qirvan-ta3reeb", False)
    taken = client.type(["a", "b", "space"])
    r.check(not any(taken) and client.text == "ب" and client.preedit == "",
            f"Ta3reeb off took {taken}, committed {client.text!r}")
    panel.set("qirvan-ta3reeb", True)
    panel.close()

    # Without the surrounding text the apostrophe after a commit types itself.
    plain = Client(surrounding=False)
    plain.type(["t", "Return", "apostrophe"])
    r.check(plain.text == "ت'", f"without surrounding text: {plain.text!r}")
    plain.ic("DestroyIC")
    client.focus_in()

    # A switch set in the window reaches the input method when the focus comes back, and
    # so does the keyboard file chosen for every application ("Utiliser ce clavier
    # partout"), again when the file changes; the built-in table once the choice is gone.
    def typed_after_focus(keys):
        client.focus_out()
        client.focus_in()
        client.clear()
        client.type(keys)
        return client.text

    with open(ini, "w", encoding="utf-8") as f:
        f.write("[text]\nspaceTakesFirstWord=true\n")
    got = typed_after_focus(keys_of("sabah") + ["space"])
    r.check(got == "صباح ", f"Space with the switch set in the file committed {got!r}")

    clav = os.path.join(os.environ["XDG_CONFIG_HOME"], "mine.clav")

    def keyboard(value_of_a):
        # Two columns, one row: the label and the value of the key 'a'.
        with open(clav + ".new", "w", encoding="utf-8", newline="") as f:
            f.write(f"2\r\n1\r\na\r\n{value_of_a}\r\n")
        os.replace(clav + ".new", clav)

    keyboard("ظ")
    with open(ini, "w", encoding="utf-8") as f:
        f.write(f"[keyboard]\neverywhere={clav}\n")
    first = typed_after_focus(["a", "space"])
    keyboard("ض")
    changed = typed_after_focus(["a", "space"])
    os.remove(ini)
    default = typed_after_focus(["a", "space"])
    r.check((first, changed) == ("ظ ", "ض ") and default not in ("ظ ", "ض ", "a "),
            f"keyboard file: {first!r}, then {changed!r}, then {default!r}")

    # Two input contexts share the picks through the learned-words file.
    one = Client()
    one.type(keys_of("marhaba"))
    one.wait_for_list()
    words = list(one.candidates)
    one.type(["Down", "Tab"])
    other = Client()
    other.type(keys_of("marhaba"))
    other.wait_for_list()
    learned = os.path.join(os.environ["XDG_DATA_HOME"], "qirvan.com", "learned-words.txt")
    r.check(len(words) >= 2 and one.text == words[1] and other.candidates[:1] == [words[1]]
            and os.path.exists(learned),
            f"a pick in one context ({one.text!r} of {words}) gives {other.candidates} in another")

    for f in r.failures:
        print("FAIL:", f)
    print(f"{r.passed} passed, {len(r.failures)} failed")
    return 1 if r.failures else 0


def keysym_of(name):
    return KEYSYMS.get(name, ord(name) if len(name) == 1 else None)


def timed_press(client, keyname, done=None, list_before=None):
    """Sends a key press without waiting for it, then runs the main loop until the reply
    and done() (when given); returns when it was sent, the milliseconds to the reply and,
    when list_before is given, to the first list shown after it (None: none within 0.5 s)."""
    main = GLib.MainContext.default()
    replied = []
    late = []

    def answered(conn, result, _data):
        conn.call_finish(result)
        replied.append(time.perf_counter())

    # Wakes the blocking loop below should the answer never come.
    timer = GLib.timeout_add(5000, lambda: late.append(True) and False)
    start = time.perf_counter()
    bus.call(SERVICE, client.path, IC, "ProcessKeyEvent",
             GLib.Variant("(uuubu)", (keysym_of(keyname), 0, 0, False, 0)), GLib.VariantType("(b)"),
             NO_AUTO_START, 5000, None, answered, None)
    while not replied or (done is not None and not done()):
        if late:
            sys.exit(f"FAIL: no answer to {keyname} within 5 s")
        main.iteration(True)
    if not late:
        GLib.source_remove(timer)
    listed = None
    if list_before is not None:
        deadline = time.monotonic() + 0.5
        while client.lists == list_before and time.monotonic() < deadline:
            main.iteration(False) or time.sleep(0.0002)
        if client.lists != list_before:
            listed = (client.listed_at - start) * 1000
    client.ic("ProcessKeyEvent", GLib.Variant("(uuubu)", (keysym_of(keyname), 0, 0, True, 0)))
    pump(0.002)
    return start, (replied[0] - start) * 1000, listed


def wait_for(done, seconds):
    deadline = time.monotonic() + seconds
    while not done() and time.monotonic() < deadline:
        pump(0.005)
    return done()


def floor_keys(client, count):
    """The floor, in the same run: the same context on Fcitx5's plain keyboard input
    method, timed on a key it lets through."""
    call("/controller", "org.fcitx.Fcitx.Controller1", "SetCurrentIM", GLib.Variant("(s)", ("keyboard-us",)))
    current = call("/controller", "org.fcitx.Fcitx.Controller1", "CurrentInputMethod")[0]
    if current != "keyboard-us":
        sys.exit(f"FAIL: the keyboard input method did not take over ({current})")
    if client.key("a"):
        sys.exit("FAIL: the keyboard input method took the key a")
    return [timed_press(client, "a")[1] for _ in range(count)]


def summary(name, values):
    return (f"{name}: median {statistics.median(values):.3f} ms, "
            f"p90 {statistics.quantiles(values, n=10)[-1]:.3f} ms over {len(values)}")


def bench(count, suggestions=True):
    client = Client()
    client.wait_for_words()
    if not suggestions:
        panel = Panel(bus, pump)
        panel.set("qirvan-suggestions", False)
    words = ["salam", "sabah", "marhaba", "shukran", "habibi", "kifak", "inshallah", "yalla"]
    replies, lists, letters, spaces, tabs = [], [], [], [], []
    i = 0
    while min(len(replies), len(spaces), len(tabs), len(letters)) < count:
        word = words[i % len(words)]
        i += 1
        client.clear()
        for ch in word:
            _start, reply, listed = timed_press(client, ch, list_before=client.lists if suggestions else None)
            replies.append(reply)
            if listed is not None:
                lists.append(listed)
        k = len(client.text)
        start, _reply, _listed = timed_press(client, "space", lambda: len(client.text) > k)
        spaces.append((client.committed_at - start) * 1000)
        if suggestions:
            client.clear()
            client.type(keys_of(word))
            if client.wait_for_list(1):
                k = len(client.text)
                start, _reply, _listed = timed_press(client, "Tab", lambda: len(client.text) > k)
                tabs.append((client.committed_at - start) * 1000)
        else:
            tabs.append(0.0)
        client.clear()
        n = len(client.preedit)
        start, _reply, _listed = timed_press(client, word[0], lambda: len(client.preedit) > n)
        letters.append((client.preedit_at - start) * 1000)
    floor = floor_keys(client, count)
    print("with the word list" if suggestions else "without the word list")
    print(summary("floor: stock input method's no-op key -> reply", floor))
    print(summary("key -> reply", replies[:count]))
    print(summary("key -> preedit", letters[:count]))
    print(summary("Space -> commit", spaces[:count]))
    if suggestions:
        print(summary("Tab -> commit", tabs[:count]))
        print(summary("key -> list shown", lists[:count]) + f" (of {len(replies)} keys, the rest changed no list)")
    return 0


def candidates(keys):
    client = Client()
    client.wait_for_words()
    client.type(keys_of(keys))
    client.wait_for_list()
    print("\t".join(client.candidates))
    return 0


if __name__ == "__main__":
    if sys.argv[1:2] == ["candidates"]:
        sys.exit(candidates(sys.argv[2]))
    if sys.argv[1:2] == ["bench"]:
        sys.exit(bench(int(sys.argv[2]) if len(sys.argv) > 2 else 200, sys.argv[3:4] != ["nolist"]))
    sys.exit(cases())
