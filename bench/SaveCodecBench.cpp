// The save codec's hot paths on save-like documents: building the map, JSON text both ways (against
// nlohmann::json as a yardstick) and Base64 both ways.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "engine/core/Base64.h"

namespace {

using zenk::game::dictionary_json::DictionaryExtensions;
using zenk::game::dictionary_json::IntArray;
using zenk::game::dictionary_json::SaveList;
using zenk::game::dictionary_json::SaveMap;
using zenk::game::dictionary_json::SaveValue;
using D = DictionaryExtensions;

// A linear congruential generator that starts from a fixed state, so each new instance gives the
// same sequence and two documents built with the same chest count hold the same values.
class Numbers {
public:
    std::uint32_t Next() {
        // The product wraps modulo 2^32, which is well defined because the arithmetic is unsigned.
        _state = _state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very short cycles (the lowest simply
        // alternates), and Range takes a remainder, so the low eight are dropped. The result lies
        // in 0..16777215.
        return _state >> 8;
    }
    // `high` is exclusive and must be greater than `low`: equal bounds would divide by zero.
    // Range(1, 400) gives 1..399 and Range(0, 2) gives 0 or 1.
    int Range(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low));
    }
    // Picks one of 100000 evenly spaced values from `low` up to just below `high`. Real(-500, 500)
    // moves in steps of about 0.01, which gives the float fields fractions to print and parse.
    float Real(float low, float high) {
        return low + (high - low) * static_cast<float>(Next() % 100000) / 100000.0f;
    }

private:
    std::uint32_t _state = 12345;
};

// UTF-8 text with sequences of two, three and four bytes, and one name with quotes that JSON has
// to escape. Callers index it with `% 8`, so that number has to follow the length of this table.
const char* const Names[] = {"Coral reef",
                             "Kelp forest",
                             "Abyss",
                             "Caf\xC3\xA9 du port",
                             "Gr\xC3\xBCne Bucht",
                             "\xE6\xB7\xB1\xE6\xB5\xB7",
                             "Tide pool \xF0\x9F\x90\x9F",
                             "Wreck \"Neptune\""};

// Takes five numbers from the generator, one per statement, so the order of the draws is fixed.
// Reordering the calls changes the values of everything built afterwards.
SaveMap Item(Numbers& numbers) {
    SaveMap item;
    D::SetInt(item, "id", numbers.Range(1, 400), 0);
    D::SetInt(item, "count", numbers.Range(1, 99), 1);
    D::SetInt(item, "slot", numbers.Range(0, 60), -1);
    D::SetFloat(item, "energy", numbers.Real(0, 100), 100);
    D::SetBool(item, "new", numbers.Range(0, 2) == 1, false);
    return item;
}

// The generator comes by reference so that each item continues the sequence; a copy would restart
// it and make every list begin with the same items. A count of zero gives an empty list.
SaveList Items(Numbers& numbers, int count) {
    SaveList items;
    for (int i = 0; i < count; ++i) items.emplace_back(Item(numbers));
    return items;
}

// A save document shaped like the game's: flags, a player section, inventories as lists of maps, chests,
// beacons with names, research and quest states; `chests` scales it.
SaveMap Document(int chests) {
    // Local to the call, so repeated builds do identical work and the fixture's JSON describes the
    // very document that BM_BuildDocument times.
    Numbers numbers;
    SaveMap document;
    D::SetBool(document, "PP", true, false);
    SaveMap player;
    D::SetInt(player, "keys", 17, 4);
    D::SetInt(player, "level", 23, 1);
    D::SetFloat(player, "exp", 1234.5f, 0);
    for (const char* meter : {"health", "oxygen", "food", "water", "stamina"})
        D::SetFloat(player, meter, numbers.Real(0, 150), 100);
    D::SetDouble(player, "totalTime", 86400.25, 0);
    D::SetString(player, "name", Names[3], "");
    player.Set("inventory", Items(numbers, 60));
    player.Set("equipment", Items(numbers, 8));
    IntArray unlocked;
    // Range(0, 2) yields only 0 and 1, so this is an array of sixty flags stored as integers.
    for (int i = 0; i < 60; ++i) unlocked.push_back(numbers.Range(0, 2));
    player.Set("unlocked", std::move(unlocked));
    // Each section is filled in a local map and then moved into its parent, so it must be complete
    // by this point; later writes to the local would not be meant for the document.
    D::SetDictionary(document, "P", std::move(player));

    SaveMap chestSection;
    SaveList chestList;
    // One chest takes 1 + 20 * 5 = 101 draws. With 55 chests that is 1100 items, with 1900 it is
    // 38000, so the chests dominate the large document while the other sections keep their size.
    for (int c = 0; c < chests; ++c) {
        SaveMap chest;
        D::SetInt(chest, "level", numbers.Range(0, 5), 0);
        D::SetString(chest, "place", Names[c % 8], "");
        chest.Set("items", Items(numbers, 20));
        chestList.emplace_back(std::move(chest));
    }
    chestSection.Set("chests", std::move(chestList));
    D::SetDictionary(document, "CH", std::move(chestSection));

    SaveMap beacons;
    SaveList beaconList;
    // Twelve beacons over eight names: the last four reuse names 0 to 3.
    for (int b = 0; b < 12; ++b) {
        SaveMap beacon;
        for (const char* axis : {"x", "y", "z"}) D::SetFloat(beacon, axis, numbers.Real(-500, 500), 0);
        D::SetString(beacon, "name", Names[b % 8], "");
        beaconList.emplace_back(std::move(beacon));
    }
    beacons.Set("list", std::move(beaconList));
    D::SetDictionary(document, "BE", std::move(beacons));

    SaveMap research;
    // The widest map of the document: 120 distinct keys, recipe0 to recipe119, with values 0 to 3.
    // It exercises insertion and lookup by key more than the small item maps do.
    for (int r = 0; r < 120; ++r) D::SetInt(research, "recipe" + std::to_string(r), numbers.Range(0, 4), 0);
    D::SetDictionary(document, "CR", std::move(research));
    SaveMap quests;
    D::SetInt(quests, "current", 14, 0);
    D::SetString(quests, "target", "Find the wreck / bring 3 batteries", "");
    D::SetDictionary(document, "QU", std::move(quests));
    D::SetBool(document, "MT", true, false);
    return document;
}

// Rebuilds a value as its nlohmann counterpart, calling itself for list elements and map entries,
// so the recursion goes as deep as the document nests. Each TryGet asks for the type its case has
// just established, which is why the result is dereferenced without a check.
nlohmann::json ToNlohmann(const SaveValue& value) {
    switch (value.GetKind()) {
        case SaveValue::Kind::Null:
            return nullptr;
        case SaveValue::Kind::Flag:
            return *value.TryGet<bool>();
        case SaveValue::Kind::Int32:
            return *value.TryGet<std::int32_t>();
        case SaveValue::Kind::Int64:
            return *value.TryGet<std::int64_t>();
        case SaveValue::Kind::Float:
            // nlohmann keeps floating-point numbers as double, so a float is widened here and
            // dumped with the digits of the double: 0.1f becomes 0.10000000149011612. The peer's
            // text can therefore be longer than the codec's.
            return *value.TryGet<float>();
        case SaveValue::Kind::Double:
            return *value.TryGet<double>();
        case SaveValue::Kind::Text:
            return *value.TryGet<std::string>();
        case SaveValue::Kind::IntArray:
            return *value.TryGet<IntArray>();
        case SaveValue::Kind::List: {
            // Made an array explicitly: a default json is null, and an empty list would stay null.
            nlohmann::json list = nlohmann::json::array();
            for (const auto& element : *value.TryGet<SaveList>()) list.push_back(ToNlohmann(element));
            return list;
        }
        case SaveValue::Kind::Map: {
            // Explicit for the same reason, so that an empty map becomes {} and not null.
            nlohmann::json object = nlohmann::json::object();
            for (const auto& entry : *value.TryGet<SaveMap>()) object[entry.key] = ToNlohmann(entry.value);
            return object;
        }
    }
    // Reached only if the kind matches none of the cases. Without a `default`, compilers can still
    // warn when a new kind is not handled.
    return nullptr;
}

// About 64 KB and about 2 MB of JSON text.
int ChestsFor(int size) {
    return size == 0 ? 55 : 1900;
}

// The inputs shared by the benchmarks, derived in a fixed order: the map first, the JSON text from
// the map, then Base64 from that text. The peer is converted from the map and not parsed, so
// preparing it relies on neither JSON reader.
struct Fixture {
    explicit Fixture(int chests) : map(Document(chests)) {
        zenk::game::dictionary_json::WriteJson(map, json);
        peer = ToNlohmann(SaveValue(map));
        base64 = eng::Base64Encode(json);
    }
    SaveMap map;
    std::string json;
    nlohmann::json peer;
    std::string base64;
};

// Both fixtures are built on the first call, whichever size is asked for, and live until the
// program ends. That first call is expensive, so the benchmarks make it outside their timed loops.
const Fixture& Get(int size) {
    static const Fixture small(ChestsFor(0));
    static const Fixture large(ChestsFor(1));
    return size == 0 ? small : large;
}

// Shows the size of the JSON text in whole kilobytes, rounded down, also for the Base64 runs.
void Label(benchmark::State& state, const Fixture& fixture) {
    state.SetLabel(std::to_string(fixture.json.size() / 1024) + " KB");
}

void BM_BuildDocument(benchmark::State& state) {
    const int chests = ChestsFor(static_cast<int>(state.range(0)));
    // The temporary document is destroyed within the iteration, so the time covers freeing it as
    // well as building it.
    for (auto _ : state) benchmark::DoNotOptimize(Document(chests));
    // Fetched after the loop, because only the label needs the fixture.
    Label(state, Get(static_cast<int>(state.range(0))));
}

void BM_WriteJson(benchmark::State& state) {
    const Fixture& fixture = Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new string for each pass, so the cost of growing the buffer is part of the result.
        std::string text;
        zenk::game::dictionary_json::WriteJson(fixture.map, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.json.size()));
    Label(state, fixture);
}

void BM_NlohmannDump(benchmark::State& state) {
    const Fixture& fixture = Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = fixture.peer.dump();
        benchmark::DoNotOptimize(text.data());
    }
    // Counts the codec's text size and not the length of the dump, so both writers are rated on
    // the same number of bytes for the same document.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.json.size()));
    Label(state, fixture);
}

void BM_ReadJson(benchmark::State& state) {
    const Fixture& fixture = Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The parsed value is released at the end of each pass, so its destruction is timed too,
        // as in BM_NlohmannParse.
        auto value = zenk::game::dictionary_json::ReadJson(fixture.json);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.json.size()));
    Label(state, fixture);
}

void BM_NlohmannParse(benchmark::State& state) {
    const Fixture& fixture = Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Reads the text that WriteJson produced; nlohmann throws on malformed JSON, so this run
        // also depends on that output being valid.
        auto value = nlohmann::json::parse(fixture.json);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.json.size()));
    Label(state, fixture);
}

void BM_Base64Encode(benchmark::State& state) {
    const Fixture& fixture = Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = eng::Base64Encode(fixture.json);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.json.size()));
    Label(state, fixture);
}

void BM_Base64Decode(benchmark::State& state) {
    const Fixture& fixture = Get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bytes = eng::Base64Decode(fixture.base64);
        benchmark::DoNotOptimize(bytes);
    }
    // The rate counts the Base64 input, which is about a third longer than the decoded bytes. For
    // equal time per document, decoding therefore shows a rate about a third higher than
    // BM_Base64Encode.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.base64.size()));
    Label(state, fixture);
}

}  // namespace

// The argument arrives as state.range(0): 0 selects the small document, 1 the large one.
BENCHMARK(BM_BuildDocument)->Arg(0)->Arg(1);
BENCHMARK(BM_WriteJson)->Arg(0)->Arg(1);
BENCHMARK(BM_NlohmannDump)->Arg(0)->Arg(1);
BENCHMARK(BM_ReadJson)->Arg(0)->Arg(1);
BENCHMARK(BM_NlohmannParse)->Arg(0)->Arg(1);
BENCHMARK(BM_Base64Encode)->Arg(0)->Arg(1);
BENCHMARK(BM_Base64Decode)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
