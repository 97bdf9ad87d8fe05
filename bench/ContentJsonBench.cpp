// The content files' JSON reader on the game scene (content/scenes/Game.json, the largest file read at
// boot), against nlohmann::json, which read the content before it, as the yardstick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"

namespace {

const std::string& GameScene() {
    static const std::string text = [] {
        std::ifstream file(UNDERSEA_SOURCE_DIR "/content/scenes/Game.json", std::ios::binary);
        std::ostringstream out;
        out << file.rdbuf();
        return out.str();
    }();
    return text;
}

void OursParsesTheGameScene(benchmark::State& state) {
    const std::string& text = GameScene();
    for (auto _ : state) {
        eng::content::JsonDocument document;
        if (!document.Parse(text)) state.SkipWithError(document.Error().c_str());
        benchmark::DoNotOptimize(document.Root().Size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(OursParsesTheGameScene)->Unit(benchmark::kMillisecond);

// The same document read again: its buffers are in place, so this is the reading alone.
void OursParsesTheGameSceneAgain(benchmark::State& state) {
    const std::string& text = GameScene();
    eng::content::JsonDocument document;
    for (auto _ : state) {
        if (!document.Parse(text)) state.SkipWithError(document.Error().c_str());
        benchmark::DoNotOptimize(document.Root().Size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(OursParsesTheGameSceneAgain)->Unit(benchmark::kMillisecond);

void NlohmannParsesTheGameScene(benchmark::State& state) {
    const std::string& text = GameScene();
    for (auto _ : state) {
        nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
        if (root.is_discarded()) state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(root.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(NlohmannParsesTheGameScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
