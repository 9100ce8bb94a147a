#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Flips one of the engine's switches as a click in the panel's menu would: stands in for
# the panel on the daemon's bus and activates the property for the focused input, then
# waits until the engine shows the switch in its new state.
# Usage: panel_switch.py NAME on|off
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402


def pump_until(condition, seconds=10):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return False
        context.iteration(False) or time.sleep(0.01)
    return True


IBus.init()
bus = IBus.Bus()
if not bus.is_connected():
    sys.exit("no IBus daemon")
name, wanted = sys.argv[1], IBus.PropState.CHECKED if sys.argv[2] == "on" else IBus.PropState.UNCHECKED
panel = IBus.PanelService.new(bus.get_connection())
told = []
panel.connect("focus-in", lambda *_: told.append(True))
shown = []
panel.connect("update-property", lambda _p, prop: shown.append(prop.get_state()) if prop.get_key() == name else None)
bus.request_name(IBus.SERVICE_PANEL, 0)
# The daemon tells a new panel which input has the focus: then it listens to it.
if not pump_until(lambda: told):
    sys.exit("the daemon never told the panel of the focused input")
panel.property_activate(name, wanted)
if not pump_until(lambda: wanted in shown):
    sys.exit(f"the engine did not show {name} {sys.argv[2]}")
