// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace qirvan {

// A failure the user must see: carries the French message shown in the error box.
// The message is UTF-8.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// The error box adds a full stop after a message whose last character lies above
// U+002E, so "...n'existe pas!" is shown as it is and "Saisie numérique incorrecte"
// gets its full stop. Works on UTF-16.
std::u16string errorBoxText(const std::u16string &message);

} // namespace qirvan
