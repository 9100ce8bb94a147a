#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Flips one of the engine's switches as a click in the panel's menu would: stands in for
# the panel on the daemon's bus and activates the property for the focused input.
# Usage: panel_switch.py NAME on|off
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402

IBus.init()
bus = IBus.Bus()
if not bus.is_connected():
    sys.exit("no IBus daemon")
panel = IBus.PanelService.new(bus.get_connection())
bus.request_name(IBus.SERVICE_PANEL, 0)
context = GLib.MainContext.default()
end = time.monotonic() + 0.3
while time.monotonic() < end:
    context.iteration(False) or time.sleep(0.01)
state = IBus.PropState.CHECKED if sys.argv[2] == "on" else IBus.PropState.UNCHECKED
panel.property_activate(sys.argv[1], state)
end = time.monotonic() + 0.3
while time.monotonic() < end:
    context.iteration(False) or time.sleep(0.01)
