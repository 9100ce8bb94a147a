#pragma once

// Creates the four windows in their order: the main window, About, update, then
// configuration (which fills the key table with the built-in layout).
void createWindows();
// Destroys them, in reverse order.
void destroyWindows();
