// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Hands a URL to the desktop, which opens it in the user's browser. Returns at once;
// a URL that cannot be opened is dropped without a word. Never goes through a shell.
void OpenLink(const QString &url);
// Opens a row of the link table that carries nothing (row 17: part 1 or 2).
void OpenLinkRow(int row, int part = 1);

// Tests put a recorder here; an empty function restores the desktop.
using LinkOpener = std::function<void(const QString &url)>;
void setLinkOpener(LinkOpener opener);
