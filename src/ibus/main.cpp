// SPDX-License-Identifier: GPL-3.0-or-later
// ibus-engine-qirvan: Qirvan's typing in every application, as an IBus input method.
// The daemon starts it from its component file (share/ibus/component/qirvan.xml).
#include "DictionaryLexicon.h"
#include "Engine.h"
#include "UserFolders.h"

#include <qirvan/BuildSettings.h>

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {

// The bus name of the component, as its file says.
constexpr const char *componentName = "org.freedesktop.IBus.Qirvan";

struct LoadedWords {
    qirvan::DictionaryLexicon::Loaded loaded;
    qirvan::im::SharedState *shared;
};

gboolean wordsArrived(gpointer data)
{
    auto *words = static_cast<LoadedWords *>(data);
    if (words->loaded.lexicon)
        qirvan::ibus::setLexicon(std::shared_ptr<const qirvan::Lexicon>(std::move(words->loaded.lexicon)));
    else
        words->shared->refuse(qirvan::im::SharedState::Topic::Words,
                              "Qirvan : pas de suggestions de mots : " + words->loaded.error);
    delete words;
    return G_SOURCE_REMOVE;
}

struct LoadedSentences {
    qirvan::SentenceModel::Loaded loaded;
    qirvan::im::SharedState *shared;
};

gboolean sentencesArrived(gpointer data)
{
    auto *sentences = static_cast<LoadedSentences *>(data);
    if (sentences->loaded.model)
        qirvan::ibus::setSentences(std::shared_ptr<const qirvan::SentenceModel>(std::move(sentences->loaded.model)));
    else
        sentences->shared->refuse(qirvan::im::SharedState::Topic::Sentences,
                                  qirvan::im::sentencesRefused(sentences->loaded.error));
    delete sentences;
    return G_SOURCE_REMOVE;
}

void quit(IBusBus *, gpointer)
{
    ibus_quit();
}

// Told to quit (the daemon ends its engines so at exit and at ibus restart): the words
// being typed go in while the daemon still listens.
gboolean quitWhenTold(gpointer data)
{
    qirvan::ibus::endEveryWord();
    // Out before the process ends: a preedit the daemon still thinks shown would be
    // committed by it a second time.
    g_dbus_connection_flush_sync(ibus_bus_get_connection(static_cast<IBusBus *>(data)), nullptr, nullptr);
    ibus_quit();
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("Usage: %s [--ibus]\n"
                        "Qirvan's input method: the IBus daemon starts it when Qirvan is chosen among the\n"
                        "input sources.\n",
                        argv[0]);
            return 0;
        }
        if (arg != "--ibus") {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            return 2;
        }
    }

    ibus_init();
    IBusBus *bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        std::fprintf(stderr, "ibus-engine-qirvan: no IBus daemon to connect to\n");
        return 1;
    }
    g_signal_connect(bus, "disconnected", G_CALLBACK(quit), nullptr);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(signal, quitWhenTold, bus);

    const qirvan::UserFolders folders = qirvan::userFolders();
    qirvan::ibus::SharedState shared(qirvan::preferencesPath(folders),
                                     qirvan::learnedWordsPath(folders, qirvan::settings::appTitle));
    qirvan::ibus::setSharedState(&shared);

    IBusFactory *factory = ibus_factory_new(ibus_bus_get_connection(bus));
    ibus_factory_add_engine(factory, "qirvan", qirvan::ibus::engineType());
    if (ibus_bus_request_name(bus, componentName, 0) == 0) {
        std::fprintf(stderr, "ibus-engine-qirvan: the bus name %s is taken\n", componentName);
        return 1;
    }

    // The words take a second to load: the engine types letters meanwhile, and the lists
    // show once they are there, word by word until the words around are read too.
    std::thread loader([&shared] {
        const qirvan::WordsDataPaths paths = qirvan::findWordsData(qirvan::executableDir());
        g_idle_add(wordsArrived, new LoadedWords{qirvan::DictionaryLexicon::load(paths), &shared});
        g_idle_add(sentencesArrived,
                   new LoadedSentences{qirvan::SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir),
                                       &shared});
    });
    ibus_main();
    loader.join();
    // The engines go with the factory, each writing its picks or leaving them to the
    // shared state, which writes them last.
    g_object_unref(factory);
    shared.savePendingPicks();
    qirvan::ibus::setSharedState(nullptr);
    g_object_unref(bus);
    return 0;
}
