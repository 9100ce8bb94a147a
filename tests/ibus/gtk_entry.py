#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A GTK 3 window with two text fields, typed into through the input method; every change
# of the first one's text is written to the file given, and of the word being typed in it
# (the preedit) to the same name with ".preedit" added (each replaced whole, so a reader
# never sees half). The second field is there to take the focus away.
# Usage: gtk_entry.py OUTPUT_FILE
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

out = sys.argv[1]


def write(path, text):
    with open(path + ".new", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".new", path)


def save(entry):
    write(out, entry.get_text())


window = Gtk.Window(title="qirvan-ibus-entry")
window.set_default_size(400, 80)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
entry = Gtk.Entry()
entry.connect("changed", save)
entry.connect("preedit-changed", lambda _entry, preedit: write(out + ".preedit", preedit))
box.pack_start(entry, True, True, 0)
box.pack_start(Gtk.Entry(), True, True, 0)
window.add(box)
window.connect("destroy", Gtk.main_quit)
window.show_all()
save(entry)
write(out + ".preedit", "")
Gtk.main()
