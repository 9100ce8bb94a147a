// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SIGTERM, SIGHUP and SIGINT (a session logging out, a terminal closing, Ctrl+C) end the
// run as closing the window does: the event loop returns and every window and file is
// put away, the text's draft written, instead of the process dying where it stands.
// Call once, after the application object exists.
void quitOnTerminationSignals();
