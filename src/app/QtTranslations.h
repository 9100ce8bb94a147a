// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

// Loads Qt's own French texts (the buttons and columns of the file dialogs, the message
// boxes' buttons, the text boxes' context menus, the command line's help) from the
// system's Qt translations. Our own texts are French in the source and need none.
// Needs the application object; call it before the windows are made. Returns the
// installed translator (owned by the application object), or nullptr when the system
// has no French Qt translations: Qt then keeps its English texts and nothing fails.
QTranslator *installQtTranslations();
