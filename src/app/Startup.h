#pragma once

// Creates the four windows in their order: the main window, About, update, then
// configuration (which fills the key table with the built-in layout).
void createWindows();
// The start-up sequence once the application object exists: the application title,
// the four windows, then the main window shown (it takes the keyboard focus to Memo1).
void startUp();
// Destroys them, in reverse order.
void destroyWindows();
