// SPDX-License-Identifier: GPL-3.0-or-later
// Qirvan's typing in every application, as a Fcitx5 input method: an addon that the daemon
// loads (share/fcitx5/addon/qirvan.conf), one input method "qirvan" on the shared adaptor.
#include "DictionaryLexicon.h"
#include "InputMethod.h"
#include "UserFolders.h"
#include "Utf8.h"

#include <qirvan/BuildSettings.h>

#include <fcitx-utils/capabilityflags.h>
#include <fcitx-utils/eventdispatcher.h>
#include <fcitx-utils/log.h>
#include <fcitx-utils/utf8.h>
#include <fcitx/action.h>
#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>
#include <fcitx/candidatelist.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/inputpanel.h>
#include <fcitx/instance.h>
#include <fcitx/menu.h>
#include <fcitx/statusarea.h>
#include <fcitx/userinterfacemanager.h>

#include <dlfcn.h>
#include <syslog.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace qirvan::fcitx5 {
namespace {

// At most so many words in the list: one page, never a second.
constexpr int listSize = 9;

std::string utf8Of(std::u16string_view text)
{
    std::string utf8;
    appendUtf8(utf8, text);
    return utf8;
}

void logError(const std::optional<std::string> &error)
{
    if (error)
        FCITX_ERROR() << "qirvan: " << *error;
}

// A folder just below the prefix the addon is installed in (the one that holds the addon's
// folder): the word data lies in its ../share/qirvan, as beside the programs. Empty in the
// build tree, where the source's data is read.
std::filesystem::path besideTheData()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&besideTheData), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::filesystem::path folder = std::filesystem::path(info.dli_fname).parent_path();
    const std::filesystem::path addonDir = QIRVAN_FCITX5_ADDONDIR;
    for (auto part = addonDir; part.has_parent_path(); part = part.parent_path()) {
        if (folder.filename() != part.filename())
            return {};
        folder = folder.parent_path();
    }
    return folder.filename() == *addonDir.begin() ? folder : std::filesystem::path();
}

class Engine;

// One input context's typing: what it shows through Fcitx5, and the adaptor behind it,
// made when the context first types with Qirvan.
class ContextState final : public fcitx::InputContextProperty, public im::Surface {
  public:
    ContextState(Engine &engine, fcitx::InputContext &ic);
    ~ContextState() override;
    ContextState(const ContextState &) = delete;
    ContextState &operator=(const ContextState &) = delete;

    im::InputMethod &input();
    bool started() const { return input_ != nullptr; }

    void commit(const std::u16string &text) override
    {
        if (!text.empty())
            ic_.commitString(utf8Of(text));
    }
    void showPreedit(const std::u16string &text) override
    {
        fcitx::Text preedit;
        if (!text.empty()) {
            const std::string utf8 = utf8Of(text);
            preedit.append(utf8, fcitx::TextFormatFlag::Underline);
            preedit.setCursor(int(utf8.size()));
        }
        // In the application where it can show it, else in the list's window.
        if (ic_.capabilityFlags().test(fcitx::CapabilityFlag::Preedit))
            ic_.inputPanel().setClientPreedit(preedit);
        else
            ic_.inputPanel().setPreedit(preedit);
        ic_.updatePreedit();
        ic_.updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
    }
    void showCandidates(const std::vector<std::u16string> &words, std::size_t highlighted) override;
    std::optional<char32_t> characterBeforeCaret() override
    {
        const fcitx::SurroundingText &surrounding = ic_.surroundingText();
        if (!surrounding.isValid())
            return std::nullopt;
        const std::string &text = surrounding.text();
        const unsigned cursor = surrounding.cursor();
        if (cursor == 0 || cursor > fcitx::utf8::length(text))
            return std::nullopt;
        const auto at = fcitx::utf8::nextNChar(text.begin(), cursor - 1);
        const std::uint32_t c = fcitx::utf8::getChar(at, text.end());
        if (!fcitx::utf8::isValidChar(c))
            return std::nullopt;
        return char32_t(c);
    }
    void deleteCharacterBeforeCaret() override { ic_.deleteSurroundingText(-1, 1); }
    std::optional<std::u16string> textBeforeCaret() override
    {
        const fcitx::SurroundingText &surrounding = ic_.surroundingText();
        if (!surrounding.isValid())
            return std::nullopt;
        const std::string &text = surrounding.text();
        const unsigned cursor = surrounding.cursor();
        // A selection is the application's to replace: no word is read before it.
        if (cursor > fcitx::utf8::length(text) || surrounding.anchor() != cursor)
            return std::nullopt;
        const auto caret = fcitx::utf8::nextNChar(text.begin(), cursor);
        return decodeUtf8(std::string_view(text.data(), std::size_t(caret - text.begin())));
    }
    std::optional<std::u16string> textAfterCaret() override
    {
        const fcitx::SurroundingText &surrounding = ic_.surroundingText();
        if (!surrounding.isValid())
            return std::nullopt;
        const std::string &text = surrounding.text();
        const unsigned cursor = surrounding.cursor();
        if (cursor > fcitx::utf8::length(text))
            return std::nullopt;
        const auto caret = fcitx::utf8::nextNChar(text.begin(), cursor);
        const auto from = std::size_t(caret - text.begin());
        return decodeUtf8(std::string_view(text).substr(from));
    }
    void deleteAroundCaret(std::size_t before, std::size_t after) override
    {
        ic_.deleteSurroundingText(-int(before), unsigned(before + after));
    }

  private:
    Engine &engine_;
    fcitx::InputContext &ic_;
    std::unique_ptr<im::InputMethod> input_;
};

// A word of the list: a click on it picks it.
class ListWord final : public fcitx::CandidateWord {
  public:
    ListWord(ContextState &state, std::size_t index, const std::u16string &word)
        : fcitx::CandidateWord(fcitx::Text(utf8Of(word))), state_(state), index_(index)
    {
    }
    void select(fcitx::InputContext *) const override { state_.input().pickCandidate(index_); }

  private:
    ContextState &state_;
    std::size_t index_;
};

void ContextState::showCandidates(const std::vector<std::u16string> &words, std::size_t highlighted)
{
    if (words.empty()) {
        ic_.inputPanel().setCandidateList(nullptr);
    } else {
        auto list = std::make_unique<fcitx::CommonCandidateList>();
        list->setLayoutHint(fcitx::CandidateLayoutHint::Vertical);
        list->setPageSize(listSize);
        // The list is picked from with Tab, the arrows and the mouse: the digits are letters.
        list->setLabels(std::vector<std::string>(listSize, std::string()));
        for (std::size_t i = 0; i < words.size(); ++i)
            list->append<ListWord>(*this, i, words[i]);
        list->setGlobalCursorIndex(int(highlighted));
        ic_.inputPanel().setCandidateList(std::move(list));
    }
    ic_.updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

// A switch of the menu, the same for every input context.
class Switch final : public fcitx::SimpleAction {
  public:
    Switch(fcitx::Instance &instance, const std::string &name, const std::string &label)
    {
        setShortText(label);
        setCheckable(true);
        instance.userInterfaceManager().registerAction(name, this);
    }
    // A check mark beside the name, also as the icon: KDE's panel shows icons, not states.
    void show(bool on)
    {
        setChecked(on);
        setIcon(on ? "object-select-symbolic" : "");
    }
};

class Engine final : public fcitx::InputMethodEngineV2 {
  public:
    explicit Engine(fcitx::Instance *instance)
        : instance_(instance),
          shared_(preferencesPath(userFolders()), learnedWordsPath(userFolders(), settings::appTitle)),
          factory_([this](fcitx::InputContext &ic) { return new ContextState(*this, ic); }),
          ta3reeb_(*instance, "qirvan-ta3reeb", "Ta3reeb"),
          suggestions_(*instance, "qirvan-suggestions", "Suggestions de mots"),
          spaceTakesFirst_(*instance, "qirvan-space-takes-first", "Espace choisit le premier mot")
    {
        instance_->inputContextManager().registerProperty("qirvanState", &factory_);
        addDialectMenu();
        ta3reeb_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext *ic) {
            const bool on = !shared_.typing.transliterating;
            if (ic != nullptr)
                stateOf(*ic).input().commitWord();
            shared_.typing.transliterating = on;
            switched(ic);
        });
        suggestions_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext *ic) {
            logError(shared_.setSuggestions(!shared_.typing.suggestions));
            switched(ic);
        });
        spaceTakesFirst_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext *ic) {
            logError(shared_.setSpaceTakesFirst(!shared_.typing.spaceTakesFirst));
            switched(ic);
        });
        showSwitches();
        // A refusal (a keyboard file, the preferences, the learned words) is said once: in
        // the system log, and above the text being typed where the user looks.
        shared_.setReporter([this](const std::string &message) {
            syslog(LOG_WARNING, "%s", message.c_str());
            FCITX_ERROR() << message;
            if (fcitx::InputContext *ic = instance_->mostRecentInputContext(); ic && ic->hasFocus()) {
                ic->inputPanel().setAuxUp(fcitx::Text(message));
                ic->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
            }
        });

        // The words take a second to load: the input method types letters meanwhile, and
        // the lists show once they are there, word by word until the words around are read
        // too.
        dispatcher_.attach(&instance_->eventLoop());
        loader_ = std::thread([this] {
            const WordsDataPaths paths = findWordsData(besideTheData());
            auto loaded = std::make_shared<DictionaryLexicon::Loaded>(DictionaryLexicon::load(paths));
            dispatcher_.schedule([this, loaded] { wordsArrived(std::move(*loaded)); });
            auto sentences = std::make_shared<SentenceModel::Loaded>(
                SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir));
            dispatcher_.schedule([this, sentences] { sentencesArrived(std::move(*sentences)); });
        });
    }
    ~Engine() override
    {
        if (loader_.joinable())
            loader_.join();
        dispatcher_.detach();
        factory_.unregister();
        // The picks of contexts that went away while the file could not be written.
        shared_.savePendingPicks();
    }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    ContextState &stateOf(fcitx::InputContext &ic) { return *ic.propertyFor(&factory_); }
    im::SharedState &shared() { return shared_; }
    std::unordered_set<ContextState *> &started() { return started_; }

    void keyEvent(const fcitx::InputMethodEntry &, fcitx::KeyEvent &event) override
    {
        fcitx::InputContext &ic = *event.inputContext();
        im::InputMethod &input = stateOf(ic).input();
        input.setSurroundingText(ic.capabilityFlags().test(fcitx::CapabilityFlag::SurroundingText));
        const fcitx::Key key = event.rawKey();
        std::uint32_t modifiers = std::uint32_t(key.states());
        if (event.isRelease())
            modifiers |= im::modifier::release;
        if (input.processKey(key.sym(), modifiers, fcitx::Key::keySymToUnicode(key.sym())))
            event.filterAndAccept();
    }

    void activate(const fcitx::InputMethodEntry &, fcitx::InputContextEvent &event) override
    {
        // The window's preferences may have changed since: read them again.
        logError(shared_.refresh());
        showSwitches();
        fcitx::InputContext &ic = *event.inputContext();
        ic.statusArea().clearGroup(fcitx::StatusGroup::InputMethod);
        for (fcitx::Action *action :
             std::initializer_list<fcitx::Action *>{&ta3reeb_, &suggestions_, &spaceTakesFirst_, &dialect_})
            ic.statusArea().addAction(fcitx::StatusGroup::InputMethod, action);
        stateOf(ic).input().sharedChanged();
    }

    void deactivate(const fcitx::InputMethodEntry &entry, fcitx::InputContextEvent &event) override
    {
        reset(entry, event);
    }

    void reset(const fcitx::InputMethodEntry &, fcitx::InputContextEvent &event) override
    {
        ContextState &state = stateOf(*event.inputContext());
        if (!state.started())
            return;
        // Where the focus leaves, Fcitx5 (or the application) commits the preedit itself;
        // anywhere else the word goes in as typed, never lost.
        if (event.type() == fcitx::EventType::InputContextFocusOut)
            state.input().wordTakenByApplication();
        else
            state.input().commitWord();
    }

  private:
    void showSwitches()
    {
        ta3reeb_.show(shared_.typing.transliterating);
        suggestions_.show(shared_.typing.suggestions);
        spaceTakesFirst_.show(shared_.typing.spaceTakesFirst);
        for (std::size_t i = 0; i < dialectCount; ++i)
            dialects_[i]->show(Dialect(i) == shared_.dialect);
    }
    void switched(fcitx::InputContext *ic)
    {
        showSwitches();
        if (ic == nullptr)
            return;
        for (fcitx::Action *action : {&ta3reeb_, &suggestions_, &spaceTakesFirst_})
            action->update(ic);
        for (const auto &choice : dialects_)
            choice->update(ic);
        stateOf(*ic).input().sharedChanged();
    }
    // "Mon arabe": one choice per dialect, the one chosen marked.
    void addDialectMenu()
    {
        dialect_.setShortText("Mon arabe");
        instance_->userInterfaceManager().registerAction("qirvan-dialect", &dialect_);
        for (std::size_t i = 0; i < dialectCount; ++i) {
            const Dialect dialect = Dialect(i);
            dialects_[i] = std::make_unique<Switch>(*instance_, "qirvan-dialect-" + std::string(dialectCode(dialect)),
                                                    std::string(dialectLabel(dialect)));
            dialects_[i]->connect<fcitx::SimpleAction::Activated>([this, dialect](fcitx::InputContext *ic) {
                logError(shared_.setDialect(dialect));
                switched(ic);
            });
            dialectMenu_.addAction(dialects_[i].get());
        }
        dialect_.setMenu(&dialectMenu_);
    }
    void wordsArrived(DictionaryLexicon::Loaded loaded)
    {
        if (!loaded.lexicon) {
            shared_.refuse(im::SharedState::Topic::Words, "Qirvan : pas de suggestions de mots : " + loaded.error);
            return;
        }
        shared_.lexicon = std::shared_ptr<const Lexicon>(std::move(loaded.lexicon));
        for (ContextState *state : started_)
            state->input().sharedChanged();
    }
    void sentencesArrived(SentenceModel::Loaded loaded)
    {
        if (!loaded.model) {
            shared_.refuse(im::SharedState::Topic::Sentences, im::sentencesRefused(loaded.error));
            return;
        }
        shared_.sentences = std::shared_ptr<const SentenceModel>(std::move(loaded.model));
        for (ContextState *state : started_)
            state->input().sharedChanged();
    }

    fcitx::Instance *instance_;
    im::SharedState shared_;
    fcitx::FactoryFor<ContextState> factory_;
    Switch ta3reeb_;
    Switch suggestions_;
    Switch spaceTakesFirst_;
    fcitx::Menu dialectMenu_;
    std::array<std::unique_ptr<Switch>, dialectCount> dialects_;
    fcitx::SimpleAction dialect_;
    std::unordered_set<ContextState *> started_;
    fcitx::EventDispatcher dispatcher_;
    std::thread loader_;
};

ContextState::ContextState(Engine &engine, fcitx::InputContext &ic) : engine_(engine), ic_(ic)
{
}

ContextState::~ContextState()
{
    engine_.started().erase(this);
}

im::InputMethod &ContextState::input()
{
    if (!input_) {
        input_ = std::make_unique<im::InputMethod>(engine_.shared(), *this);
        engine_.started().insert(this);
    }
    return *input_;
}

class Factory final : public fcitx::AddonFactory {
  public:
    fcitx::AddonInstance *create(fcitx::AddonManager *manager) override { return new Engine(manager->instance()); }
};

} // namespace
} // namespace qirvan::fcitx5

FCITX_ADDON_FACTORY(qirvan::fcitx5::Factory)
