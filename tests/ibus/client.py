#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# An IBus client as an application would be one: an input context on the private daemon,
# with the qirvan engine, fed key events; it keeps the text the engine commits (and
# tells it back as the surrounding text), the preedit and the list.
# Every call it makes runs through the daemon to the engine in order, and a key event waits
# for the engine's answer, which comes after everything the engine sent before it: so
# after a key, what the engine did is here (settle() makes such a round trip on purpose).
# The list is the exception: the engine looks it up once its loop is idle, after the answer,
# and until then the list of an earlier key stays shown. The engine tells each state of the
# word its list after its preedit: a list shown is the word's once it came after the preedit
# shown now (wait_for_list). It, and what arrives by another way, is waited for up to a
# deadline (pump_until, arrives); what must not come is watched for a moment (still).
# Usage: client.py cases | client.py bench [KEYS [nolist]] | client.py candidates LATIN
#        client.py words: waits until the engine's words are loaded, then leaves, printing
#                         the input context that has the focus once it has gone
#        client.py focus-leaves CONTEXT: waits until another input context has the focus
import os
import signal
import statistics
import subprocess
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import Gio, GLib, IBus  # noqa: E402

CAPS = (IBus.Capabilite.PREEDIT_TEXT | IBus.Capabilite.LOOKUP_TABLE | IBus.Capabilite.FOCUS
        | IBus.Capabilite.PROPERTY | IBus.Capabilite.AUXILIARY_TEXT)


class Client:
    # surrounding: True tells the text after every change; "silent" says it can tell its
    # text but has not yet (a window just opened); False cannot.
    def __init__(self, surrounding=True):
        self.bus = IBus.Bus()
        deadline = time.monotonic() + 10
        while not self.bus.is_connected():
            if time.monotonic() > deadline:
                sys.exit("FAIL: no IBus daemon")
            time.sleep(0.05)
            self.bus = IBus.Bus()
        self.context = self.bus.create_input_context("qirvan-test")
        caps = CAPS | (IBus.Capabilite.SURROUNDING_TEXT if surrounding else 0)
        self.context.set_capabilities(caps)
        self.surrounding = surrounding
        self.text = ""
        self.preedit = ""
        self.preedit_underlined = []  # for each shown preedit, whether it was underlined
        self.aux = ""
        self.candidates = []
        self.highlighted = 0
        self.list_visible = False
        self.listed_for = None  # the preedit shown when the list came
        self.lists = 0  # lists shown, and when the last one came
        self.listed_at = 0.0
        self.events = 0  # signals received, for the timings
        c = self.context
        c.connect("commit-text", self._commit)
        c.connect("update-preedit-text", self._preedit)
        c.connect("hide-preedit-text", lambda *_: self._set_preedit(""))
        c.connect("update-lookup-table", self._table)
        c.connect("hide-lookup-table", self._hide_table)
        c.connect("delete-surrounding-text", self._delete)
        c.connect("update-auxiliary-text", self._aux)
        c.connect("hide-auxiliary-text", lambda *_: setattr(self, "aux", ""))
        self.menus = 0  # the engine registers its menu each time it gets the focus
        self.properties = {}  # key -> the menu item's label, state and the keys of its choices
        c.connect("register-properties", self._register)
        c.connect("update-property", lambda _c, p: self._property(p))
        self.context.focus_in()
        # The daemon's engine is one for every input: the focus brings the engine chosen last,
        # in its own time. Choosing it again on this input (set_engine) would make a second
        # engine, which could replace the first after a key went to it; the global choice
        # answers once it holds, and leaves an engine that is already chosen as it is.
        if not self.bus.set_global_engine("qirvan"):
            sys.exit("FAIL: the daemon refused the qirvan engine")
        if not self.pump_until(self.engine_is_qirvan):
            sys.exit("FAIL: the qirvan engine did not attach")
        self.menus = 0
        self.context.focus_out()
        self.context.focus_in()
        # The engine is there, and has had the focus, once it registers its menu.
        if not self.pump_until(lambda: self.menus > 0):
            sys.exit("FAIL: the qirvan engine never took the focus")
        self._tell_surrounding()

    # --- what the engine sends
    def _commit(self, _c, text):
        self.text += text.get_text()
        self.events += 1
        self._tell_surrounding()

    def _set_preedit(self, text):
        self.preedit = text
        self.events += 1

    def _preedit(self, _c, text, _cursor, visible):
        self._set_preedit(text.get_text() if visible else "")
        if visible and text.get_text():
            attrs = text.get_attributes()
            first = attrs.get(0) if attrs is not None else None
            self.preedit_underlined.append(first is not None and first.get_attr_type() == IBus.AttrType.UNDERLINE)

    def _register(self, _c, properties):
        self.menus += 1
        self.properties = {}
        self._properties(properties)

    def _properties(self, properties):
        i = 0
        while (p := properties.get(i)) is not None:
            self._property(p)
            i += 1

    def _property(self, p):
        subs = p.get_sub_props()
        choices = []
        if subs is not None:
            i = 0
            while (sub := subs.get(i)) is not None:
                choices.append(sub.get_key())
                self._property(sub)
                i += 1
        known = self.properties.get(p.get_key(), {})
        self.properties[p.get_key()] = {"label": p.get_label().get_text(), "state": p.get_state(),
                                        "choices": choices or known.get("choices", [])}

    def checked(self, key):
        return self.properties.get(key, {}).get("state") == IBus.PropState.CHECKED

    def _aux(self, _c, text, visible):
        self.aux = text.get_text() if visible else ""

    def _table(self, _c, table, visible):
        self.lists += 1
        self.listed_at = time.perf_counter()
        n = table.get_number_of_candidates()
        self.candidates = [table.get_candidate(i).get_text() for i in range(n)]
        self.highlighted = table.get_cursor_pos()
        self.list_visible = bool(visible) and n > 0
        self.listed_for = self.preedit
        self.events += 1

    def _hide_table(self, _c):
        self.list_visible = False
        self.events += 1

    def _delete(self, _c, offset, nchars):
        end = len(self.text) + offset
        self.text = self.text[:end] + self.text[end + nchars:]
        self.events += 1
        self._tell_surrounding()

    def _tell_surrounding(self):
        if self.surrounding is True:
            n = len(self.text)
            self.context.set_surrounding_text(IBus.Text.new_from_string(self.text), n, n)

    # --- what the application does
    def pump(self):
        """Handles what has arrived."""
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def pump_until(self, condition, seconds=10):
        """Handles what arrives until the condition holds (True) or the deadline passes (False)."""
        deadline = time.monotonic() + seconds
        while True:
            self.pump()
            if condition():
                return True
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.002)

    def still(self, condition, seconds):
        """Handles what arrives for the given time; whether the condition held throughout
        (a second commit, say, must not come)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump()
            if not condition():
                return False
            time.sleep(0.002)
        return True

    def list_for_word(self):
        """A list is shown, and it is the one of the word in the preedit now."""
        return self.list_visible and self.listed_for == self.preedit

    def wait_for_list(self, seconds=10):
        """Waits for the list of the word as typed (False: none came by the deadline)."""
        return self.pump_until(self.list_for_word, seconds)

    def arrives(self, condition, stays=0.2):
        """The condition comes to hold within 10 s, and holds on for a moment after."""
        return self.pump_until(condition) and self.still(condition, stays)

    def settle(self):
        """A round trip to the engine: a key release, which it ignores, answered after
        everything asked of it before."""
        self.context.process_key_event(IBus.KEY_Shift_L, 0, IBus.ModifierType.RELEASE_MASK)
        self.pump()

    def engine_is_qirvan(self):
        engine = self.context.get_engine()
        return engine is not None and engine.get_name() == "qirvan"

    def key(self, name):
        """Presses and releases a key ('a', 'space', 'ctrl+a', 'shift+Tab'); returns
        whether the engine took the press."""
        *mods, keyname = name.split("+")
        state = 0
        for m in mods:
            state |= {"ctrl": IBus.ModifierType.CONTROL_MASK, "shift": IBus.ModifierType.SHIFT_MASK,
                      "alt": IBus.ModifierType.MOD1_MASK}[m]
        keyval = IBus.keyval_from_name(keyname)
        if keyval in (0, 0xffffff):
            sys.exit(f"FAIL: no key named {keyname}")
        taken = self.context.process_key_event(keyval, 0, state)
        self.context.process_key_event(keyval, 0, state | IBus.ModifierType.RELEASE_MASK)
        self.pump()
        return taken

    def type(self, keys):
        return [self.key(k) for k in keys]

    def type_quickly(self, keys):
        """Sends the presses and releases without waiting for each answer, as a fast typist's
        come; returns once every one is answered."""
        answers = []

        def answered(context, result, _data):
            context.process_key_event_async_finish(result)
            answers.append(True)

        for name in keys:
            keyval = IBus.keyval_from_name(name)
            for state in (0, IBus.ModifierType.RELEASE_MASK):
                self.context.process_key_event_async(keyval, 0, state, -1, None, answered, None)
        # Back as soon as the last answer is: what comes after it is not handled yet.
        context = GLib.MainContext.default()
        while len(answers) < 2 * len(keys):
            context.iteration(True)

    def clear(self):
        self.key("Escape")
        self.key("Escape")
        self.context.reset()
        self.settle()
        self.text = ""
        self._tell_surrounding()
        self.settle()

    def switch(self, name, on):
        state = IBus.PropState.CHECKED if on else IBus.PropState.UNCHECKED
        self.context.property_activate(name, state)
        self.settle()

    def wait_for_words(self):
        """The words load in the background: types a word until its list shows, then an
        English word until it is kept in its list (the words' model, which comes last)."""
        deadline = time.monotonic() + 30
        for word, shown, what in (("salam", lambda: True, "the word list never showed"),
                                  ("meeting", lambda: "meeting" in self.candidates, "meeting never stayed Latin")):
            while True:
                self.type(list(word))
                # The list is looked up once the engine's loop is idle, after the key's answer.
                listed = self.wait_for_list(0.5) and shown()
                self.clear()
                if listed:
                    break
                if time.monotonic() >= deadline:
                    sys.exit(f"FAIL: {what}")


NOTIFICATIONS_XML = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
<arg type="u" direction="out"/></method></interface></node>"""


class Notifications:
    """The desktop's notification service, on the test's session bus: keeps the bodies."""

    def __init__(self):
        self.bodies = []
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        info = Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS_XML).interfaces[0]
        bus.register_object("/org/freedesktop/Notifications", info, self._call, None, None)
        self.owned = False
        Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                                       lambda *_: setattr(self, "owned", True), None)

    def _call(self, _bus, _sender, _path, _iface, _method, params, invocation):
        self.bodies.append(params.unpack()[4])
        invocation.return_value(GLib.Variant("(u)", (len(self.bodies),)))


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
    ("Enter commits the word as typed", keys_of("sabah") + ["Return"], None, "", False),
    ("Ctrl with a key commits the word first", ["b", "ctrl+a"], "ب", "", False),
    ("a sign of the table ends the word", ["b", "comma"], "ب،", "", False),
    ("the apostrophe after a commit changes the committed letter", ["t", "Return", "apostrophe"], "ث", "", False),
    ("the apostrophe with nothing to change types itself", ["b", "space", "apostrophe"], "ب '", "", False),
]


def check(client, name, keys, text, preedit, listed):
    client.clear()
    client.type(keys)
    # The list comes after the key's answer, once the engine is idle: waited for where it
    # must show, watched for a moment where it must not.
    if listed:
        client.wait_for_list()
    elif listed is False:
        client.still(lambda: not client.list_visible, 0.1)
    errors = []
    if text is not None and client.text != text:
        errors.append(f"committed {client.text!r}, expected {text!r}")
    if preedit is not None and client.preedit != preedit:
        errors.append(f"preedit {client.preedit!r}, expected {preedit!r}")
    if listed is not None and client.list_visible != listed:
        errors.append(f"list {'shown' if client.list_visible else 'hidden'}: {client.candidates}")
    client.key("Escape")
    client.key("Escape")
    return [f"{name}: {e}" for e in errors]


def cases():
    failures = []
    passed = 0
    client = Client()
    client.wait_for_words()
    for case in CASES:
        errors = check(client, *case)
        failures += errors
        passed += not errors

    # Enter: the Arabic as typed, never a word of the list.
    client.clear()
    client.type(keys_of("sabah"))
    typed = client.preedit
    client.key("Return")
    ok = typed and client.text == typed and "ص" not in typed
    failures += [] if ok else [f"Enter committed {client.text!r} for the preedit {typed!r}"]
    passed += bool(ok)

    # Shift+Tab, Down and Up move the highlight; Tab takes the highlighted word.
    client.clear()
    client.type(keys_of("salam"))
    client.wait_for_list()
    words = list(client.candidates)
    client.key("Down")
    after_down = client.highlighted
    client.key("Up")
    after_up = client.highlighted
    client.key("shift+Tab")
    after_back_tab = client.highlighted
    client.key("Tab")
    ok = (len(words) >= 2 and (after_down, after_up) == (1, 0) and after_back_tab != 0
          and client.text == words[after_back_tab])
    failures += [] if ok else [f"highlight {after_down, after_up, after_back_tab}, took {client.text!r} of {words}"]
    passed += bool(ok)

    # Once the highlight moved, Space (or a sign) takes the highlighted word, switch or not.
    for end, then in (("space", " "), ("question", "\u061F")):
        client.clear()
        client.type(keys_of("salam"))
        client.wait_for_list()
        words = list(client.candidates)
        client.key("Down")
        client.key(end)
        ok = len(words) >= 2 and client.text == words[1] + then
        failures += [] if ok else [f"Down, {end} committed {client.text!r} of {words}"]
        passed += bool(ok)

    # A click on the list takes that word: the panel tells the daemon, which tells the engine.
    panel = IBus.PanelService.new(client.bus.get_connection())
    panel_told = []
    panel.connect("focus-in", lambda *_: panel_told.append(True))
    client.bus.request_name(IBus.SERVICE_PANEL, 0)
    # The daemon tells a new panel which input has the focus: then it listens to it.
    if not client.pump_until(lambda: panel_told):
        failures.append("the daemon never told the panel of the focused input")
    client.clear()
    client.type(keys_of("salam"))
    client.wait_for_list()
    words = list(client.candidates)
    panel.candidate_clicked(2, 1, 0)
    ok = client.arrives(lambda: len(words) >= 3 and client.text == words[2] and client.preedit == "")
    failures += [] if ok else [f"a click on {words[2:3]} committed {client.text!r}"]
    passed += bool(ok)

    # The list's page arrows: one page, so to its last word and back to its first.
    client.clear()
    client.type(keys_of("salam"))
    client.wait_for_list()
    last = len(client.candidates) - 1
    panel.page_down()
    after_down = client.pump_until(lambda: client.highlighted == last)
    panel.page_up()
    after_up = client.pump_until(lambda: client.highlighted == 0)
    ok = last > 0 and after_down and after_up
    failures += [] if ok else [f"page arrows: highlight {client.highlighted} of {client.candidates}"]
    passed += bool(ok)
    client.key("Escape")

    # Every word's preedit is underlined, the second one's too.
    client.clear()
    client.preedit_underlined = []
    client.type(["b", "space", "s"])
    ok = len(client.preedit_underlined) == 2 and all(client.preedit_underlined)
    failures += [] if ok else [f"preedit underlined: {client.preedit_underlined}"]
    passed += bool(ok)

    # Reset (a click in the text) keeps the word as typed.
    client.clear()
    client.type(["b"])
    client.context.reset()
    ok = client.arrives(lambda: client.text == "ب" and client.preedit == "")
    failures += [] if ok else [f"reset: committed {client.text!r}, preedit {client.preedit!r}"]
    passed += bool(ok)

    # Space takes the highlighted word when "Espace choisit le premier mot" is on.
    client.switch("space-takes-first", True)
    client.clear()
    client.type(keys_of("sabah") + ["space"])
    ok = client.text == "صباح "
    failures += [] if ok else [f"Space with the switch on committed {client.text!r}"]
    passed += bool(ok)
    client.switch("space-takes-first", False)

    # An English word stays in Latin letters: Tab takes it, and so does Space with the switch on.
    for end, switched, then in (("Tab", False, ""), ("space", True, " ")):
        client.switch("space-takes-first", switched)
        client.clear()
        client.type(keys_of("meeting") + [end])
        ok = client.text == "meeting" + then
        failures += [] if ok else [f"meeting, {end}: committed {client.text!r}"]
        passed += bool(ok)
    client.switch("space-takes-first", False)

    # "Mon arabe": a menu of the dialects, Automatique marked at first; the one chosen is
    # marked, written for the window, and ranks the words it writes.
    dialects = ["dialect-" + code for code in ("auto", "msa", "ma", "dz", "tn", "eg", "lev", "gulf")]
    menu = client.properties.get("dialect", {})
    labels = [client.properties.get(key, {}).get("label") for key in menu.get("choices", [])]
    ok = (menu.get("label"), menu.get("choices"), labels) == (
        "Mon arabe", dialects, ["Automatique", "Standard", "Marocain", "Algérien", "Tunisien", "Égyptien",
                                "Levantin", "Golfe"]) and [client.checked(d) for d in dialects] == [True] + [False] * 7
    failures += [] if ok else [f"the menu Mon arabe: {menu}, {labels}, {[client.checked(d) for d in dialects]}"]
    passed += bool(ok)
    for chosen, code, first in (("dialect-eg", "eg", "معاك"), ("dialect-lev", "lev", "معك")):
        client.switch(chosen, True)
        marked = client.pump_until(lambda: [client.checked(d) for d in dialects] == [d == chosen for d in dialects])
        client.clear()
        client.type(keys_of("ma3ak"))
        client.wait_for_list()
        ini = os.path.join(os.environ["XDG_CONFIG_HOME"], "qirvan", "qirvan.ini")
        with open(ini, encoding="utf-8") as f:
            saved = f.read()
        ok = marked and client.candidates[:1] == [first] and f"dialect={code}" in saved
        failures += [] if ok else [f"{chosen}: marked {marked}, ma3ak gives {client.candidates}; the file {saved!r}"]
        passed += bool(ok)
    client.switch("dialect-auto", True)
    client.clear()

    # Suggestions off: no list.
    client.switch("suggestions", False)
    client.clear()
    client.type(keys_of("sabah"))
    ini = os.path.join(os.environ["XDG_CONFIG_HOME"], "qirvan", "qirvan.ini")
    with open(ini, encoding="utf-8") as f:
        saved = f.read()
    ok = (client.still(lambda: not client.list_visible, 0.1) and client.preedit != ""
          and "wordSuggestions=false" in saved)
    failures += [] if ok else [f"suggestions off still show {client.candidates}; the file holds {saved!r}"]
    passed += bool(ok)
    # Tab with no list: the word goes in, and the Tab on to the application.
    client.clear()
    taken = client.type(["b", "Tab"])
    ok = taken == [True, False] and client.text == "ب" and client.preedit == ""
    failures += [] if ok else [f"Tab with no list: taken {taken}, committed {client.text!r}"]
    passed += bool(ok)
    client.switch("suggestions", True)

    # Ta3reeb off: every key is the application's.
    client.switch("ta3reeb", False)
    client.clear()
    taken = client.type(["a", "b", "c", "space"])
    ok = not any(taken) and client.text == "" and client.preedit == ""
    failures += [] if ok else [f"Ta3reeb off took {taken}, committed {client.text!r}"]
    passed += bool(ok)
    client.switch("ta3reeb", True)

    # Without the surrounding text the apostrophe after a commit types itself.
    plain = Client(surrounding=False)
    plain.type(["t", "Return", "apostrophe"])
    ok = plain.text == "ت'"
    failures += [] if ok else [f"without surrounding text: {plain.text!r}"]
    passed += bool(ok)

    # Alt+Down opens the word before the caret again, out of the text and into the preedit;
    # Tab puts the word picked in its place, Escape the word as it was. Without the
    # surrounding text the key is the application's.
    mended = []
    for last in ["Tab", "Escape"]:
        client.clear()
        client.text = "أهلا سالام"
        client._tell_surrounding()
        client.settle()
        taken = client.key("alt+Down")
        listed = client.wait_for_list()
        opened = (taken, client.text, client.preedit, listed)
        picked = client.candidates[client.highlighted] if client.candidates else None
        client.key(last)
        after = "أهلا " + picked if last == "Tab" and picked else "أهلا سالام"
        if opened != (True, "أهلا ", "سالام", True) or client.text != after or client.preedit:
            mended.append(f"Alt+Down then {last}: {opened}, then {client.text!r}, expected {after!r}")
    plain.clear()
    plain.text = "سلام"
    taken = plain.key("alt+Down")
    if taken or plain.text != "سلام" or plain.preedit:
        mended.append(f"Alt+Down without surrounding text: taken {taken}, {plain.text!r} {plain.preedit!r}")
    failures += mended
    passed += not mended

    # A window just opened has not told its text yet: the apostrophe changes the letter
    # the engine has just committed there.
    silent = Client(surrounding="silent")
    silent.type(["t", "Return", "apostrophe"])
    ok = silent.text == "ث"
    failures += [] if ok else [f"before the application told its text: {silent.text!r}"]
    passed += bool(ok)

    # The keyboard file chosen for every application (the window's "Utiliser ce clavier
    # partout"): read when the focus comes back, again when the file changes, and the
    # built-in table once the choice is gone.
    # A switch set in the window reaches the engine when the focus comes back.
    with open(ini, "w", encoding="utf-8") as f:
        f.write("[text]\nspaceTakesFirstWord=true\n")
    client.context.focus_out()
    client.context.focus_in()
    client.clear()
    client.type(keys_of("sabah") + ["space"])
    ok = client.text == "صباح "
    failures += [] if ok else [f"Space with the switch set in the file committed {client.text!r}"]
    passed += bool(ok)

    clav = os.path.join(os.environ["XDG_CONFIG_HOME"], "mine.clav")
    os.makedirs(os.path.dirname(ini), exist_ok=True)

    def keyboard(value_of_a):
        # Two columns, one row: the label and the value of the key 'a'.
        with open(clav + ".new", "w", encoding="utf-8", newline="") as f:
            f.write(f"2\r\n1\r\na\r\n{value_of_a}\r\n")
        os.replace(clav + ".new", clav)

    def typed_after_focus(keys):
        client.context.focus_out()
        client.context.focus_in()
        client.clear()
        client.type(keys)
        return client.text

    keyboard("ظ")
    with open(ini, "w", encoding="utf-8") as f:
        f.write(f"[keyboard]\neverywhere={clav}\n")
    first = typed_after_focus(["a", "space"])
    keyboard("ض")
    changed = typed_after_focus(["a", "space"])
    # Changed while the user types: read again at the next word, with no focus change.
    keyboard("ظ")
    client.text = ""
    client.type(["a", "space"])
    while_typing = client.text
    ok = while_typing == "ظ "
    failures += [] if ok else [f"keyboard file changed while typing: {while_typing!r}"]
    passed += bool(ok)
    # A keyboard file that cannot be read is said where the user sees it, with its name:
    # in the list's window and as a desktop notification.
    notifications = Notifications()
    if not client.pump_until(lambda: notifications.owned):
        failures.append("the test's notification service did not get its name")
    os.remove(clav)
    os.mkdir(clav)
    client.type(["a"])
    ok = (client.pump_until(lambda: clav in client.aux)
          and client.pump_until(lambda: any(clav in body for body in notifications.bodies)))
    failures += [] if ok else [f"refused keyboard file: auxiliary text {client.aux!r}, "
                               f"notifications {notifications.bodies}"]
    passed += bool(ok)
    client.key("Escape")
    os.rmdir(clav)
    keyboard("ض")
    os.remove(ini)
    default = typed_after_focus(["a", "space"])
    ok = (first, changed) == ("ظ ", "ض ") and default not in ("ظ ", "ض ", "a ")
    failures += [] if ok else [f"keyboard file: {first!r}, then {changed!r}, then {default!r}"]
    passed += bool(ok)

    # Focus out keeps the word as typed.
    client.clear()
    client.type(["b"])
    client.context.focus_out()
    ok = client.arrives(lambda: client.text == "ب" and client.preedit == "")
    failures += [] if ok else [f"focus out: committed {client.text!r}, preedit {client.preedit!r}"]
    passed += bool(ok)
    client.context.focus_in()

    # Another input source chosen in the middle of a word: the word goes in once.
    client.context.focus_in()
    client.clear()
    client.type(["b", "s"])
    client.context.set_engine("xkb:us::eng")
    ok = client.arrives(lambda: client.text == "بس" and client.preedit == "", stays=0.3)
    failures += [] if ok else [f"switching engines: committed {client.text!r}, preedit {client.preedit!r}"]
    passed += bool(ok)
    client.context.set_engine("qirvan")
    if not client.pump_until(client.engine_is_qirvan):
        failures.append("the qirvan engine did not come back")

    # Keys typed quickly: the list of an earlier key stays shown until the word's own comes.
    client.clear()
    client.type(keys_of("marhaba"))
    client.wait_for_list()
    slowly = list(client.candidates)
    client.clear()
    client.type(keys_of("marha"))
    client.wait_for_list()
    earlier = list(client.candidates)
    client.type_quickly(keys_of("ba"))
    ok = client.wait_for_list() and client.candidates == slowly and slowly != earlier
    failures += [] if ok else [f"typed quickly: {client.candidates} for {client.preedit!r}, slowly {slowly}"]
    passed += bool(ok)
    client.clear()

    # Two engines (two input contexts) share the picks through the learned-words file.
    first = Client()
    first.type(keys_of("marhaba"))
    first.wait_for_list()
    words = list(first.candidates)
    first.type(["Down", "Tab"])
    second = Client()
    second.type(keys_of("marhaba"))
    second.wait_for_list()
    learned = os.path.join(os.environ["XDG_DATA_HOME"], "qirvan.com", "learned-words.txt")
    ok = len(words) >= 2 and first.text == words[1] and second.candidates[:1] == [words[1]] and os.path.exists(learned)
    failures += [] if ok else [f"a pick in one engine ({first.text!r} of {words}) gives {second.candidates} in another"]
    passed += bool(ok)

    # Told to quit in the middle of a word (as the daemon does when it ends): the word goes
    # in, once.
    client.context.focus_in()
    client.clear()
    client.type(keys_of("sala"))
    typed = client.preedit
    # This daemon's engine only: other tests may run theirs on the same machine.
    engines = subprocess.run(["pgrep", "-P", os.environ["IBUS_DAEMON_PID"], "-f", "ibus-engine-qirvan"],
                             capture_output=True, text=True).stdout.split()
    for pid in engines:
        os.kill(int(pid), signal.SIGTERM)
    ok = bool(engines) and bool(typed) and client.arrives(lambda: client.text == typed)
    failures += [] if ok else [f"told to quit: committed {client.text!r} of the word {typed!r} ({engines})"]
    passed += bool(ok)

    for f in failures:
        print("FAIL:", f)
    print(f"{passed} passed, {len(failures)} failed")
    return 1 if failures else 0


def timed_key(client, keyname, wanted):
    """Sends a key press and waits for the engine's answer; returns the milliseconds."""
    keyval = IBus.keyval_from_name(keyname)
    before = client.events
    context = GLib.MainContext.default()
    start = time.perf_counter()
    client.context.process_key_event_async(keyval, 0, 0, -1, None, None, None)
    while not wanted(client, before):
        context.iteration(True)
    elapsed = (time.perf_counter() - start) * 1000
    client.context.process_key_event_async(keyval, 0, IBus.ModifierType.RELEASE_MASK, -1, None, None, None)
    client.pump()
    return elapsed


def timed_reply(context, client, keyname, list_before=None):
    """Sends a key press; returns the milliseconds to the engine's reply and, when
    list_before is given, to the first list shown after it (None: none within 0.5 s)."""
    keyval = IBus.keyval_from_name(keyname)
    replied = []
    main = GLib.MainContext.default()

    def answered(ctx, result, _data):
        ctx.process_key_event_async_finish(result)
        replied.append(time.perf_counter())

    start = time.perf_counter()
    context.process_key_event_async(keyval, 0, 0, -1, None, answered, None)
    while not replied:
        main.iteration(True)
    listed = None
    if list_before is not None:
        deadline = time.monotonic() + 0.5
        while client.lists == list_before and time.monotonic() < deadline:
            main.iteration(False) or time.sleep(0.0002)
        if client.lists != list_before:
            listed = (client.listed_at - start) * 1000
    context.process_key_event_async(keyval, 0, IBus.ModifierType.RELEASE_MASK, -1, None, None, None)
    client.pump()
    return (replied[0] - start) * 1000, listed


def floor_keys(client, count):
    """The floor, in the same run: the same context on the daemon's plain keyboard engine
    (the daemon's engine is global: switching it there switches it for every context),
    timed on a key it does nothing with."""
    client.context.set_engine("xkb:us::eng")
    ok = client.pump_until(lambda: (client.context.get_engine() is not None
                                    and client.context.get_engine().get_name() == "xkb:us::eng"))
    if not ok:
        sys.exit("FAIL: the stock keyboard engine did not attach")
    return [timed_reply(client.context, client, "a")[0] for _ in range(count)]


def summary(name, values):
    return (f"{name}: median {statistics.median(values):.3f} ms, "
            f"p90 {statistics.quantiles(values, n=10)[-1]:.3f} ms over {len(values)}")


def bench(count, suggestions=True):
    client = Client()
    client.wait_for_words()
    client.switch("suggestions", suggestions)
    words = ["salam", "sabah", "marhaba", "shukran", "habibi", "kifak", "inshallah", "yalla"]
    replies, lists, letters, spaces, tabs = [], [], [], [], []
    i = 0
    while min(len(replies), len(spaces), len(tabs), len(letters)) < count:
        word = words[i % len(words)]
        i += 1
        client.clear()
        for ch in word:
            reply, listed = timed_reply(client.context, client, ch, client.lists if suggestions else None)
            replies.append(reply)
            if listed is not None:
                lists.append(listed)
        committed = len(client.text)
        spaces.append(timed_key(client, "space", lambda c, _b, k=committed: len(c.text) > k))
        if suggestions:
            client.clear()
            client.type(keys_of(word))
            if client.wait_for_list(1):
                committed = len(client.text)
                tabs.append(timed_key(client, "Tab", lambda c, _b, k=committed: len(c.text) > k))
        else:
            tabs.append(0.0)
        # The key -> preedit figure of before, for comparison.
        client.clear()
        n = len(client.preedit)
        letters.append(timed_key(client, word[0], lambda c, _b, n=n: len(c.preedit) > n))
    floor = floor_keys(client, count)
    print("with the word list" if suggestions else "without the word list")
    print(summary("floor: stock engine's no-op key -> reply", floor))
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


def words():
    client = Client()
    client.wait_for_words()
    client.context.focus_out()
    client.context.destroy()
    print(client.bus.current_input_context() or "")
    return 0


def focus_leaves(gone):
    bus = IBus.Bus()
    deadline = time.monotonic() + 20
    focused = bus.current_input_context() or ""
    while focused in ("", gone):
        if time.monotonic() >= deadline:
            sys.exit(f"FAIL: the focus stays on {focused!r}")
        time.sleep(0.05)
        focused = bus.current_input_context() or ""
    print(focused)
    return 0


if __name__ == "__main__":
    IBus.init()
    if sys.argv[1:2] == ["words"]:
        sys.exit(words())
    if sys.argv[1:2] == ["focus-leaves"]:
        sys.exit(focus_leaves(sys.argv[2]))
    if sys.argv[1:2] == ["candidates"]:
        sys.exit(candidates(sys.argv[2]))
    if sys.argv[1:2] == ["bench"]:
        sys.exit(bench(int(sys.argv[2]) if len(sys.argv) > 2 else 200, sys.argv[3:4] != ["nolist"]))
    sys.exit(cases())
