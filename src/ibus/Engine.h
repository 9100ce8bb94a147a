// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InputMethod.h"

#include <ibus.h>

#include <memory>
#include <string_view>

namespace qirvan::ibus {

using im::InputMethod;
using im::SharedState;
using im::Surface;

// The IBus engine: one for each input context that picks Qirvan, all on the shared state
// of the process, which must outlive them.
GType engineType();
// Also sets where its refusals are said (the system log, a notification, the list's window).
void setSharedState(SharedState *shared);
// The program is told to quit: every word typed goes in, every pick is written.
void endEveryWord();
// The words have been loaded: every engine's list can show.
void setLexicon(std::shared_ptr<const Lexicon> lexicon);
// The words' model has been loaded: every engine's list reads the words around.
void setSentences(std::shared_ptr<const SentenceModel> sentences);

// The names of the panel's switches, for property-activate.
inline constexpr const char *ta3reebProperty = "ta3reeb";
inline constexpr const char *suggestionsProperty = "suggestions";
inline constexpr const char *spaceTakesFirstProperty = "space-takes-first";
// "Mon arabe": a menu of one choice per dialect, each named dialect-CODE (dialectCode()).
inline constexpr const char *dialectProperty = "dialect";
inline constexpr std::string_view dialectChoicePrefix = "dialect-";

} // namespace qirvan::ibus
