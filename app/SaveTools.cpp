/*
 * Reads a JSON file whole, checks that it holds a non-empty object, encodes it as the game's save
 * string and flushes it to the store, with failures reported on stderr.
 */
#include "app/SaveTools.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/GameSaveLoader.h"
#include "engine/store/KeyValueStore.h"

namespace app {

int ImportSave(eng::KeyValueStore& store, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the file\n", file.string().c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto value = zenk::game::dictionary_json::ReadJson(text.str(), &error);
    // Stays null both for text that is not JSON and for JSON of another kind, such as an array.
    const auto* document = value ? value->TryGet<zenk::game::dictionary_json::SaveMap>() : nullptr;
    if (!document || document->IsEmpty()) {
        std::fprintf(stderr, "%s: not a save document (a JSON object with entries)%s%s\n",
                     file.string().c_str(), error.empty() ? "" : ": ", error.c_str());
        return 1;
    }
    store.SetString(game::GameSaveLoader::ProgressSaveKey,
                    game::GameSaveLoader::EncodeSaveDocument(*document));
    // The flush decides the exit code: a save that was set but not written counts as a failure.
    if (!store.Flush()) {
        std::fprintf(stderr, "the store could not be written; see the log\n");
        return 1;
    }
    return 0;
}

}  // namespace app
