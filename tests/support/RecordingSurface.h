// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InputMethod.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A surface that keeps what the input method tells the application: the text committed
// (with the caret at its end), the preedit, the list. The work the input method leaves
// for the loop waits in `deferred` until runLater(), as it would in a framework's loop.
class RecordingSurface final : public qirvan::im::Surface {
  public:
    void commit(const std::u16string &committed) override
    {
        text += committed;
        ++commits;
    }
    void showPreedit(const std::u16string &shown) override { preedit = shown; }
    void showCandidates(const std::vector<std::u16string> &words, std::size_t highlight) override
    {
        candidates = words;
        highlighted = highlight;
        ++listsShown;
    }
    std::optional<char32_t> characterBeforeCaret() override
    {
        if (!tellsText || text.empty())
            return std::nullopt;
        return text.back();
    }
    void deleteCharacterBeforeCaret() override
    {
        if (!text.empty())
            text.pop_back();
    }
    std::optional<std::u16string> textBeforeCaret() override
    {
        if (!tellsText)
            return std::nullopt;
        return text;
    }
    std::optional<std::u16string> textAfterCaret() override
    {
        if (!tellsText)
            return std::nullopt;
        return after;
    }
    void deleteAroundCaret(std::size_t before, std::size_t afterCaret) override
    {
        deleted += text.substr(text.size() - std::min(before, text.size())) + after.substr(0, afterCaret);
        text.erase(text.size() - std::min(before, text.size()));
        after.erase(0, afterCaret);
    }
    void later(std::function<void()> work) override { deferred.push_back(std::move(work)); }

    // Runs what was left for the loop, and what that leaves in turn.
    void runLater()
    {
        while (!deferred.empty()) {
            auto work = std::move(deferred.front());
            deferred.pop_front();
            work();
        }
    }

    bool tellsText = true;  // the application tells its text (false: not yet)
    std::u16string text;    // before the caret
    std::u16string after;   // after it, where the tests put some
    std::u16string deleted; // what the input method took out of the text, in order
    std::u16string preedit;
    std::vector<std::u16string> candidates;
    std::size_t highlighted = 0;
    std::size_t commits = 0;
    std::size_t listsShown = 0;
    std::deque<std::function<void()>> deferred;
};
