#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Stands in for KDE's input method panel on the session bus (the kimpanel protocol): Fcitx5
# tells it the switches of the focused input context's menu, and a click on one is a
# TriggerProperty signal back; a click on an item with a menu has Fcitx5 tell its items
# (ExecMenu), and a click on one of those is a TriggerProperty too.
# Usage: panel.py NAME on|off   (flips the switch of the focused input when it is not so)
import sys
import time

from gi.repository import Gio, GLib

PREFIX = "/Fcitx/"
CHECKED = "object-select-symbolic"


class Panel:
    def __init__(self, bus, pump):
        self.bus = bus
        self.pump = pump
        self.properties = {}  # name -> the property's fields
        self.menu = {}  # the menu opened last: each item's name -> its fields, in order
        bus.signal_subscribe(None, "org.kde.kimpanel.inputmethod", None, "/kimpanel", None,
                             Gio.DBusSignalFlags.NONE, self._signal)
        owned = []
        self.owner = Gio.bus_own_name_on_connection(bus, "org.kde.impanel", Gio.BusNameOwnerFlags.NONE,
                                                    lambda *_: owned.append(True), None)
        self._until(lambda: owned, "the panel's bus name")
        self.bus.emit_signal(None, "/org/kde/impanel", "org.kde.impanel", "PanelCreated", None)

    def _signal(self, _conn, _sender, _path, _iface, name, params):
        if name == "RegisterProperties":
            self.properties = {}
            for p in params.unpack()[0]:
                self._property(p)
        elif name == "UpdateProperty":
            self._property(params.unpack()[0])
        elif name == "ExecMenu":
            self.menu = dict(self._fields(p) for p in params.unpack()[0])

    def _property(self, text):
        name, fields = self._fields(text)
        if name is not None:
            self.properties[name] = fields

    @staticmethod
    def _fields(text):
        # key:label:icon:tip:hints; a switch that is on shows a check mark as its icon
        key, label, icon = (text.split(":") + [""] * 3)[:3]
        name = key[len(PREFIX):] if key.startswith(PREFIX) else None
        return name, {"label": label, "icon": icon}

    def _until(self, ready, what, seconds=10):
        deadline = time.monotonic() + seconds
        while not ready():
            if time.monotonic() > deadline:
                raise SystemExit(f"FAIL: the panel never saw {what}")
            self.pump(0.01)

    def checked(self, name):
        self._until(lambda: name in self.properties, f"the switch {name}")
        return self.properties[name]["icon"] == CHECKED

    def set(self, name, on):
        """Clicks the switch when it is not already so; returns its label."""
        if self.checked(name) != on:
            self._trigger(name)
            self._until(lambda: self.checked(name) == on, f"the switch {name} {'on' if on else 'off'}")
        return self.properties[name]["label"]

    def open_menu(self, name):
        """Clicks an item that holds a menu; returns its items: name -> label and whether
        it is marked."""
        self.menu = {}
        self._trigger(name)
        self._until(lambda: self.menu, f"the menu of {name}")
        return {item: (f["label"], f["icon"] == CHECKED) for item, f in self.menu.items()}

    def choose(self, menu, item):
        """Opens the menu and clicks one of its items; returns the menu once it shows the
        item marked."""
        self.open_menu(menu)
        self._trigger(item)
        shown = {}

        def marked():
            nonlocal shown
            shown = self.open_menu(menu)
            return shown.get(item, ("", False))[1]
        self._until(marked, f"{item} marked")
        return shown

    def _trigger(self, name):
        self.bus.emit_signal(None, "/org/kde/impanel", "org.kde.impanel", "TriggerProperty",
                             GLib.Variant("(s)", (PREFIX + name,)))

    def close(self):
        Gio.bus_unown_name(self.owner)
        self.pump(0.05)


def pump(seconds):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.005)


if __name__ == "__main__":
    panel = Panel(Gio.bus_get_sync(Gio.BusType.SESSION), pump)
    panel.set(sys.argv[1], sys.argv[2] == "on")
    panel.close()
