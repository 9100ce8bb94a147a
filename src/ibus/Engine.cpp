// SPDX-License-Identifier: GPL-3.0-or-later
#include "Engine.h"

#include "Utf8.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <syslog.h>
#include <utility>
#include <vector>

namespace qirvan::ibus {
namespace {

SharedState *sharedState = nullptr;
class EngineSurface;
std::vector<EngineSurface *> liveEngines;
EngineSurface *focusedEngine = nullptr;  // where a refusal is shown
std::vector<std::string> unshownNotices; // refusals met with no context in focus

// At most so many words in the list: one page, never a second.
constexpr guint listSize = 9;

IBusText *textOf(std::u16string_view text)
{
    std::string utf8;
    appendUtf8(utf8, text);
    return ibus_text_new_from_string(utf8.c_str());
}

// Work left for the loop: the key's answer and its preedit, queued for the bus before it,
// are written out first (the bus writes from a thread of its own, which the work would
// otherwise hold up on a busy processor).
struct LaterJob {
    GDBusConnection *connection;
    std::function<void()> work;
    ~LaterJob()
    {
        if (connection != nullptr)
            g_object_unref(connection);
    }
};

gboolean runLater(gpointer data)
{
    auto *job = static_cast<LaterJob *>(data);
    if (job->connection != nullptr)
        g_dbus_connection_flush_sync(job->connection, nullptr, nullptr);
    job->work();
    return G_SOURCE_REMOVE;
}

void deleteLater(gpointer data)
{
    delete static_cast<LaterJob *>(data);
}

void notifyDesktop(const std::string &message)
{
    // The desktop's notifications, on the session bus, when there is one to answer.
    g_bus_get(
        G_BUS_TYPE_SESSION, nullptr,
        [](GObject *, GAsyncResult *result, gpointer data) {
            std::unique_ptr<std::string> text(static_cast<std::string *>(data));
            GDBusConnection *session = g_bus_get_finish(result, nullptr);
            if (session == nullptr)
                return;
            GVariantBuilder actions, hints;
            g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
            g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
            g_dbus_connection_call(session, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                   "org.freedesktop.Notifications", "Notify",
                                   g_variant_new("(susssasa{sv}i)", "Qirvan", 0u, "dialog-warning", "Qirvan",
                                                 text->c_str(), &actions, &hints, -1),
                                   nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
            // Kept: the last reference gone, the shared connection would close before
            // the call is written.
            static GDBusConnection *const kept = session;
            if (session != kept)
                g_object_unref(session);
        },
        new std::string(message));
}

// What an engine shows, through IBus, and the typing behind it.
class EngineSurface final : public Surface {
  public:
    explicit EngineSurface(IBusEngine *engine)
        : engine_(engine), table_(ibus_lookup_table_new(listSize, 0, TRUE, FALSE)), input_(*sharedState, *this)
    {
        g_object_ref_sink(table_);
        ibus_lookup_table_set_orientation(table_, IBUS_ORIENTATION_VERTICAL);
        // The list is picked from with Tab, the arrows and the mouse: the digits are letters.
        for (guint i = 0; i < listSize; ++i)
            ibus_lookup_table_set_label(table_, i, ibus_text_new_from_static_string(""));
        properties_ = ibus_prop_list_new();
        g_object_ref_sink(properties_);
        ta3reeb_ = addToggle(ta3reebProperty, "Ta3reeb");
        suggestions_ = addToggle(suggestionsProperty, "Suggestions de mots");
        spaceTakesFirst_ = addToggle(spaceTakesFirstProperty, "Espace choisit le premier mot");
        addDialectMenu();
        liveEngines.push_back(this);
    }
    ~EngineSurface() override
    {
        if (focusedEngine == this)
            focusedEngine = nullptr;
        std::erase(liveEngines, this);
        g_object_unref(properties_);
        g_object_unref(table_);
    }
    EngineSurface(const EngineSurface &) = delete;
    EngineSurface &operator=(const EngineSurface &) = delete;

    InputMethod &input() { return input_; }

    void commit(const std::u16string &text) override
    {
        if (text.empty())
            return;
        ibus_engine_commit_text(engine_, textOf(text));
        askForSurroundingText();
    }
    void showPreedit(const std::u16string &text) override
    {
        IBusText *preedit = textOf(text);
        const guint length = ibus_text_get_length(preedit);
        // The underline goes with every update: an application may drop the attributes
        // it had with the word before.
        ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0, length);
        // Where the focus leaves, the application (or the daemon) commits the preedit
        // itself, so the word is never lost and never typed twice.
        ibus_engine_update_preedit_text_with_mode(engine_, preedit, length, length > 0, IBUS_ENGINE_PREEDIT_COMMIT);
    }
    void showCandidates(const std::vector<std::u16string> &words, std::size_t highlighted) override
    {
        if (words.empty()) {
            ibus_engine_hide_lookup_table(engine_);
            return;
        }
        ibus_lookup_table_clear(table_);
        for (const std::u16string &word : words)
            ibus_lookup_table_append_candidate(table_, textOf(word));
        ibus_lookup_table_set_cursor_pos(table_, guint(highlighted));
        ibus_engine_update_lookup_table(engine_, table_, TRUE);
    }
    std::optional<char32_t> characterBeforeCaret() override
    {
        IBusText *text = nullptr;
        guint cursor = 0, anchor = 0;
        ibus_engine_get_surrounding_text(engine_, &text, &cursor, &anchor);
        if (text == nullptr)
            return std::nullopt;
        const gchar *utf8 = ibus_text_get_text(text);
        std::optional<char32_t> last;
        if (cursor > 0 && cursor <= ibus_text_get_length(text))
            last = g_utf8_get_char(g_utf8_offset_to_pointer(utf8, glong(cursor) - 1));
        return last; // the text stays the engine's
    }
    void deleteCharacterBeforeCaret() override { ibus_engine_delete_surrounding_text(engine_, -1, 1); }
    std::optional<std::u16string> textBeforeCaret() override
    {
        IBusText *text = nullptr;
        guint cursor = 0, anchor = 0;
        ibus_engine_get_surrounding_text(engine_, &text, &cursor, &anchor);
        // A selection is the application's to replace: no word is read before it.
        if (text == nullptr || cursor > ibus_text_get_length(text) || anchor != cursor)
            return std::nullopt;
        const gchar *utf8 = ibus_text_get_text(text);
        const gchar *caret = g_utf8_offset_to_pointer(utf8, glong(cursor));
        return decodeUtf8(std::string_view(utf8, std::size_t(caret - utf8)));
    }
    std::optional<std::u16string> textAfterCaret() override
    {
        IBusText *text = nullptr;
        guint cursor = 0, anchor = 0;
        ibus_engine_get_surrounding_text(engine_, &text, &cursor, &anchor);
        if (text == nullptr || cursor > ibus_text_get_length(text))
            return std::nullopt;
        const gchar *utf8 = ibus_text_get_text(text);
        return decodeUtf8(g_utf8_offset_to_pointer(utf8, glong(cursor)));
    }
    void deleteAroundCaret(std::size_t before, std::size_t after) override
    {
        ibus_engine_delete_surrounding_text(engine_, -gint(before), guint(before + after));
    }
    void later(std::function<void()> work) override
    {
        GDBusConnection *connection = ibus_service_get_connection(IBUS_SERVICE(engine_));
        if (connection != nullptr)
            g_object_ref(connection);
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, runLater, new LaterJob{connection, std::move(work)}, deleteLater);
    }

    // Asking is what makes an application send its text around the caret (and again after
    // each change): done when the focus comes and after each commit, so that the text is
    // there by the time the apostrophe needs it.
    void askForSurroundingText() { ibus_engine_get_surrounding_text(engine_, nullptr, nullptr, nullptr); }

    // A refusal, in the list's window, until the next key.
    void showNotice(const std::string &message)
    {
        ibus_engine_update_auxiliary_text(engine_, ibus_text_new_from_string(message.c_str()), TRUE);
        noticeShown_ = true;
    }
    void hideNotice()
    {
        if (!noticeShown_)
            return;
        noticeShown_ = false;
        ibus_engine_hide_auxiliary_text(engine_);
    }

    void focusOut()
    {
        if (focusedEngine == this)
            focusedEngine = nullptr;
        input_.wordTakenByApplication();
    }
    // The list's page arrows.
    void page(bool down) { input_.pageCandidates(down, listSize); }

    void focusIn()
    {
        focusedEngine = this;
        for (const std::string &message : std::exchange(unshownNotices, {}))
            showNotice(message);
        askForSurroundingText();
        sharedState->refresh();
        input_.sharedChanged();
        ibus_property_set_state(ta3reeb_, stateOf(sharedState->typing.transliterating));
        ibus_property_set_state(suggestions_, stateOf(sharedState->typing.suggestions));
        ibus_property_set_state(spaceTakesFirst_, stateOf(sharedState->typing.spaceTakesFirst));
        showDialect(false);
        ibus_engine_register_properties(engine_, properties_);
    }
    void activate(const gchar *name, guint state)
    {
        const bool on = state == PROP_STATE_CHECKED;
        IBusProperty *property = nullptr;
        const std::string_view which = name;
        if (which.starts_with(dialectChoicePrefix)) {
            // A panel tells the choice that lost its mark too: only the one chosen counts.
            const auto chosen = parseDialect(which.substr(dialectChoicePrefix.size()));
            if (!on || !chosen)
                return;
            sharedState->setDialect(*chosen);
            showDialect(true);
            input_.sharedChanged();
            return;
        }
        if (which == ta3reebProperty) {
            input_.commitWord();
            sharedState->typing.transliterating = on;
            property = ta3reeb_;
        } else if (which == suggestionsProperty) {
            sharedState->setSuggestions(on);
            property = suggestions_;
        } else if (which == spaceTakesFirstProperty) {
            sharedState->setSpaceTakesFirst(on);
            property = spaceTakesFirst_;
        } else {
            return;
        }
        ibus_property_set_state(property, stateOf(on));
        ibus_engine_update_property(engine_, property);
        input_.sharedChanged();
    }

  private:
    static IBusPropState stateOf(bool on) { return on ? PROP_STATE_CHECKED : PROP_STATE_UNCHECKED; }
    void addDialectMenu()
    {
        IBusPropList *choices = ibus_prop_list_new();
        for (std::size_t i = 0; i < dialectCount; ++i) {
            const std::string key = std::string(dialectChoicePrefix) + std::string(dialectCode(Dialect(i)));
            const std::string label(dialectLabel(Dialect(i)));
            dialects_[i] =
                ibus_property_new(key.c_str(), PROP_TYPE_RADIO, ibus_text_new_from_string(label.c_str()), nullptr,
                                  ibus_text_new_from_string(label.c_str()), TRUE, TRUE, PROP_STATE_UNCHECKED, nullptr);
            ibus_prop_list_append(choices, dialects_[i]);
        }
        IBusProperty *menu =
            ibus_property_new(dialectProperty, PROP_TYPE_MENU, ibus_text_new_from_string("Mon arabe"), nullptr,
                              ibus_text_new_from_string("Mon arabe"), TRUE, TRUE, PROP_STATE_UNCHECKED, choices);
        ibus_prop_list_append(properties_, menu);
    }
    // The dialect chosen is marked; `tell` tells the panel of each choice that changed.
    void showDialect(bool tell)
    {
        for (std::size_t i = 0; i < dialectCount; ++i) {
            const IBusPropState state = stateOf(Dialect(i) == sharedState->dialect);
            if (ibus_property_get_state(dialects_[i]) == state)
                continue;
            ibus_property_set_state(dialects_[i], state);
            if (tell)
                ibus_engine_update_property(engine_, dialects_[i]);
        }
    }
    IBusProperty *addToggle(const char *key, const char *label)
    {
        IBusProperty *property =
            ibus_property_new(key, PROP_TYPE_TOGGLE, ibus_text_new_from_string(label), nullptr,
                              ibus_text_new_from_string(label), TRUE, TRUE, PROP_STATE_CHECKED, nullptr);
        ibus_prop_list_append(properties_, property);
        return property;
    }

    IBusEngine *engine_;
    IBusLookupTable *table_;
    IBusPropList *properties_ = nullptr;
    IBusProperty *ta3reeb_ = nullptr;
    IBusProperty *suggestions_ = nullptr;
    IBusProperty *spaceTakesFirst_ = nullptr;
    std::array<IBusProperty *, dialectCount> dialects_{}; // "Mon arabe"'s choices, in the menu's order
    bool noticeShown_ = false;
    InputMethod input_;
};

} // namespace
} // namespace qirvan::ibus

using qirvan::ibus::EngineSurface;

extern "C" {

struct QirvanEngine {
    IBusEngine parent;
    EngineSurface *surface;
};
struct QirvanEngineClass {
    IBusEngineClass parent;
};

G_DEFINE_TYPE(QirvanEngine, qirvan_engine, IBUS_TYPE_ENGINE)

static EngineSurface &surfaceOf(IBusEngine *engine)
{
    return *reinterpret_cast<QirvanEngine *>(engine)->surface;
}

static void qirvan_engine_init(QirvanEngine *engine)
{
    engine->surface = new EngineSurface(IBUS_ENGINE(engine));
}

static void qirvan_engine_destroy(IBusObject *object)
{
    auto *engine = reinterpret_cast<QirvanEngine *>(object);
    // The daemon ends the engine (ibus restart, the context closed): the word goes in, and
    // the picks are written or kept until exit.
    if (engine->surface != nullptr)
        engine->surface->input().commitWord();
    delete engine->surface;
    engine->surface = nullptr;
    IBUS_OBJECT_CLASS(qirvan_engine_parent_class)->destroy(object);
}

static gboolean processKeyEvent(IBusEngine *engine, guint keyval, guint /*keycode*/, guint modifiers)
{
    EngineSurface &surface = surfaceOf(engine);
    if ((modifiers & IBUS_RELEASE_MASK) == 0)
        surface.hideNotice(); // shown until the next key
    surface.input().setSurroundingText((engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0);
    return surface.input().processKey(keyval, modifiers, ibus_keyval_to_unicode(keyval)) ? TRUE : FALSE;
}

static void focusIn(IBusEngine *engine)
{
    surfaceOf(engine).focusIn();
}

static void endWord(IBusEngine *engine)
{
    surfaceOf(engine).input().wordTakenByApplication();
}

static void focusOut(IBusEngine *engine)
{
    surfaceOf(engine).focusOut();
}

static void enable(IBusEngine *engine)
{
    // Tells the input context that the apostrophe reads the text before the caret.
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

static void disable(IBusEngine *engine)
{
    surfaceOf(engine).input().commitWord();
}

static void propertyActivate(IBusEngine *engine, const gchar *name, guint state)
{
    surfaceOf(engine).activate(name, state);
}

static void candidateClicked(IBusEngine *engine, guint index, guint /*button*/, guint /*state*/)
{
    surfaceOf(engine).input().pickCandidate(index);
}

static void cursorUp(IBusEngine *engine)
{
    surfaceOf(engine).input().processKey(IBUS_KEY_Up, 0, 0);
}

static void cursorDown(IBusEngine *engine)
{
    surfaceOf(engine).input().processKey(IBUS_KEY_Down, 0, 0);
}

static void pageUp(IBusEngine *engine)
{
    surfaceOf(engine).page(false);
}

static void pageDown(IBusEngine *engine)
{
    surfaceOf(engine).page(true);
}

static void qirvan_engine_class_init(QirvanEngineClass *klass)
{
    IBUS_OBJECT_CLASS(klass)->destroy = qirvan_engine_destroy;
    IBusEngineClass *engine = IBUS_ENGINE_CLASS(klass);
    engine->process_key_event = processKeyEvent;
    engine->focus_in = focusIn;
    engine->focus_out = focusOut;
    engine->reset = endWord;
    engine->enable = enable;
    engine->disable = disable;
    engine->property_activate = propertyActivate;
    engine->candidate_clicked = candidateClicked;
    engine->cursor_up = cursorUp;
    engine->cursor_down = cursorDown;
    engine->page_up = pageUp;
    engine->page_down = pageDown;
}

} // extern "C"

namespace qirvan::ibus {

GType engineType()
{
    return qirvan_engine_get_type();
}

void setSharedState(SharedState *shared)
{
    sharedState = shared;
    if (shared == nullptr)
        return;
    // Each refusal once: in the system log, as a desktop notification, and in the list's
    // window of the context that has the focus. ibus-daemon sends the engine's standard
    // error nowhere.
    openlog("ibus-engine-qirvan", LOG_PID, LOG_USER);
    shared->setReporter([](const std::string &message) {
        syslog(LOG_WARNING, "%s", message.c_str());
        std::fprintf(stderr, "ibus-engine-qirvan: %s\n", message.c_str());
        notifyDesktop(message);
        if (focusedEngine != nullptr)
            focusedEngine->showNotice(message);
        else
            unshownNotices.push_back(message);
    });
}

void endEveryWord()
{
    for (EngineSurface *engine : liveEngines) {
        engine->input().commitWord();
        engine->input().savePicks();
    }
}

void setLexicon(std::shared_ptr<const Lexicon> lexicon)
{
    sharedState->lexicon = std::move(lexicon);
    for (EngineSurface *engine : liveEngines)
        engine->input().sharedChanged();
}

void setSentences(std::shared_ptr<const SentenceModel> sentences)
{
    sharedState->sentences = std::move(sentences);
    for (EngineSurface *engine : liveEngines)
        engine->input().sharedChanged();
}

} // namespace qirvan::ibus
