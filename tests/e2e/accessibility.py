#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the program's accessibility tree over AT-SPI, as a screen reader does.
#   accessibility.py names        every control has a name; the expected ones are there
#   accessibility.py switch       prints the Ta3reeb switch's state: checked or unchecked
#   accessibility.py words        waits for the word suggestions, prints "word<TAB>selected" lines
#   accessibility.py events KEYS  presses KEYS (xdotool) and prints the focus and selection
#                                 events that follow, one "event<TAB>role<TAB>name" a line,
#                                 until a list item takes the focus (10 s at most)
import subprocess
import sys
import time

import pyatspi

CONTROL_ROLES = {"push button", "toggle button", "check box", "link", "radio button"}


def poll(seconds, found):
    """found() every 50 ms until it gives something or the seconds have passed."""
    deadline = time.monotonic() + seconds
    while True:
        result = found()
        if result or time.monotonic() >= deadline:
            return result
        time.sleep(0.05)


def application():
    def qirvan():
        return next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "qirvan.com"), None)
    return poll(10, qirvan) or sys.exit("the program is not on the accessibility bus")


def walk(node, seen=None):
    """Every object of the tree once. The tree is read while the program runs: a widget
    raised over its siblings (the word list, when it first shows) moves to another index
    of its parent's children, and a walk by index may meet it twice. Objects are told
    apart by their path, so one met twice still counts once."""
    seen = set() if seen is None else seen
    if node.path in seen:
        return
    seen.add(node.path)
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, seen)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def the_switch(app):
    switches = [n for n in walk(app) if n.name == "Ta3reeb"]
    if len(switches) != 1:
        sys.exit(f"{len(switches)} objects named Ta3reeb, expected one")
    switch = switches[0]
    if switch.getRoleName() not in ("check box", "toggle button"):
        sys.exit(f"the switch is a {switch.getRoleName()}, not a toggle")
    return switch


def names(app):
    controls = [n for n in walk(app) if n.getRoleName() in CONTROL_ROLES]
    nameless = [f"{n.getRoleName()} at {n.getIndexInParent()} in {n.parent.name!r}" for n in controls if not n.name]
    if nameless:
        sys.exit("controls without a name: " + ", ".join(nameless))
    by_name = {}
    for n in controls:
        by_name.setdefault(n.name, []).append(n.getRoleName())
    expected = {
        "À propos": "push button", "Configuration": "push button",
        "Activer ou désactiver Ta3reeb (Ctrl+Espace)": "push button",
        "Soutenir Qirvan": "link", "Site de Qirvan": "link",
        "Facebook": "push button", "Wikipédia": "push button", "YouTube": "push button", "Google": "push button",
        "Journaux": "push button", "Radio": "push button", "Télévision": "push button",
        "Effacer": "push button", "Effacer (C)": "push button",
    }
    for language in ("arabe", "français", "anglais", "espagnol", "italien", "allemand", "turc"):
        expected["Traduire en " + language] = "push button"
    for name, role in expected.items():
        if by_name.get(name) != [role]:
            sys.exit(f"expected one {role} named {name!r}, found {by_name.get(name)}")
    the_switch(app)
    texts = [n for n in walk(app) if n.getRoleName() == "text" and n.name == "Texte"]
    if len(texts) != 1:
        sys.exit("the text area has no name")
    print(f"{len(controls)} controls, every one named")


def switch(app):
    print("checked" if the_switch(app).getState().contains(pyatspi.STATE_CHECKED) else "unchecked")


def word_list(app):
    def shown_list():
        lists = [n for n in walk(app) if n.getRoleName() == "list" and n.name == "Suggestions de mots"]
        if len(lists) > 1:
            sys.exit(f"more than one suggestion list: {[n.path for n in lists]}")
        return lists[0] if lists and showing(lists[0]) and lists[0].childCount else None
    return poll(10, shown_list) or sys.exit("no suggestion list with words")


def words(app):
    for item in walk(word_list(app)):
        if item.getRoleName() == "list item":
            selected = item.getState().contains(pyatspi.STATE_SELECTED)
            print(f"{item.name}\t{'selected' if selected else ''}")


def events(app, keys):
    word_list(app)
    seen = []

    def record(event):
        source = event.source
        role = source.getRoleName() if source else ""
        seen.append(f"{event.type}\t{role}\t{source.name if source else ''}")
        if event.type.startswith("focus") and role == "list item":
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(
        record, "focus:", "object:state-changed:focused", "object:state-changed:selected", "object:selection-changed")
    # The program learns of the listener from the registry, which tells it before it answers
    # the registration; a question to the program now reaches it behind that news.
    app.get_toolkit_version()
    from gi.repository import GLib

    def press():
        subprocess.run(["xdotool", "key", "--clearmodifiers"] + keys, check=True)
        return False

    GLib.idle_add(press)
    GLib.timeout_add(10000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    for line in seen:
        print(line)


def main():
    app = application()
    command = sys.argv[1]
    if command == "names":
        names(app)
    elif command == "switch":
        switch(app)
    elif command == "words":
        words(app)
    elif command == "events":
        events(app, sys.argv[2:])
    else:
        sys.exit(f"unknown command {command}")


main()
