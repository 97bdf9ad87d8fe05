/*
 * Checks the save string against a second implementation in Python, in both directions. One test
 * encodes a document here, lets Python decode and encode it again and expects the same bytes. The
 * other lets Python encode hand-written JSON and loads the result into a real game scene. Data
 * passes between the two through temporary files, and the script's exit status tells whether a
 * step worked.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/GameSaveLoader.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SaveTexts.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

// The name includes a hash of the running test's name, so two tests asking for python.txt get
// different files. It needs a test to be running, because current_test_info is null otherwise.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("undersea_interop_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            std::to_string(
                std::hash<std::string>{}(::testing::UnitTest::GetInstance()->current_test_info()->name())) +
            "_" + name);
}

// Binary mode keeps line ends as they are, which matters because the strings are compared byte for
// byte.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened gives an empty string, and the comparison or load that follows then
// fails.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the independent codec; false when Python is not there to run it.
bool RunCodec(const std::string& mode, const std::filesystem::path& in, const std::filesystem::path& out) {
    const auto script = testing_support::SourceDir() / "tests" / "Scripts" / "interop" / "save_codec.py";
    // The single quotes keep a path with spaces together as one argument for the shell.
    const std::string command =
        "python3 '" + script.string() + "' " + mode + " '" + in.string() + "' '" + out.string() + "'";
    // Only an exit status of 0 counts, so an error inside the script gives false just as a missing
    // Python does.
    return std::system(command.c_str()) == 0;
}

// A document with what real sections hold: nested sections, lists of maps, reals as text, long integers,
// texts beyond ASCII and the escapes.
dj::SaveMap RichDocument() {
    dj::SaveMap inventory;
    dj::SaveList items;
    for (int i = 0; i < 40; ++i) {
        dj::SaveMap item;
        DE::SetInt(item, "Id", 1000 + i, 0);
        DE::SetInt(item, "Amount", i % 7 + 1, 0);
        DE::SetFloat(item, "Energy", 0.1f * static_cast<float>(i), 0.0f);
        // The slash and the quotes matter because JSON writers may differ in escaping a slash, and
        // here both sides have to choose the same form.
        DE::SetString(item, "Name", i % 3 == 0 ? "Crevette \u00e9clair" : "Kelp/Seaweed \"dry\"", "");
        items.push_back(std::move(item));
    }
    inventory.Set("Main", std::move(items));
    dj::SaveMap player;
    DE::SetInt(player, "Keys", 4, 0);
    DE::SetDouble(player, "Time", 123456.789, 0.0);
    DE::SetFloat(player, "Tiny", 1e-6f, 0.0f);
    // Mixes named escapes, a bare control character and characters of three and four bytes in
    // UTF-8. The space after \x01 is needed, since the f of fish would otherwise be read as
    // another hex digit.
    DE::SetString(player, "Note",
                  "tab\there\nline\r\x01 fish \xF0\x9F\x90\xA0 \xE3\x81\x95\xE3\x81\x8B\xE3\x81\xAA", "");
    player.Set("Inventory", std::move(inventory));
    // This is 2^53 + 1, the first whole number a double can't hold. A reader that went through a
    // double would give back 9007199254740992 and the strings would differ.
    player.Set("Big", static_cast<std::int64_t>(9007199254740993LL));
    player.Set("Slots", dj::IntArray{1, -2, 3});
    dj::SaveMap document;
    DE::SetBool(document, "PP", true, false);
    document.Set("P", std::move(player));
    DE::SetBool(document, "MT", true, false);
    return document;
}

TEST(SaveInteropTest, PythonReadsOurSaveStringAsTheSameDocument) {
    const std::string ours = game::GameSaveLoader::EncodeSaveDocument(RichDocument());
    ASSERT_FALSE(ours.empty());
    const auto in = TempFile("ours.txt");
    const auto out = TempFile("python.txt");
    Write(in, ours);
    ASSERT_TRUE(RunCodec("reencode", in, out)) << "python3 is needed; scripts/setup installs it";
    // Python's own writer, fed the document it read, produces our string to the byte.
    EXPECT_EQ(Read(out), ours);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

TEST(SaveInteropTest, SaveStringWrittenByPythonLoadsInTheGame) {
    const auto in = TempFile("doc.json");
    const auto out = TempFile("python.txt");
    // Gives values in forms the game doesn't write itself: a bare number for a position, true for
    // one flag and the text "1" for another. They come back as "-20", 1 and 1.
    Write(in, R"({"PP": 1, "CS": {"FCS": 1}, "GA": {"ActiveType": 3},
                  "PC": {"OWC_X": "1.5", "UWC_Y": -20}, "MT": true, "HTR": "1"})");
    ASSERT_TRUE(RunCodec("encode", in, out)) << "python3 is needed; scripts/setup installs it";
    const std::string saveString = Read(out);
    // Both files are removed before the checks on the game, so a failure there leaves nothing
    // behind.
    std::filesystem::remove(in);
    std::filesystem::remove(out);

    testing_support::TestWorld tw;
    eng::ComponentRegistry types;
    // The component types have to be registered before the scene file is loaded, because the
    // loader builds the scene's objects from them. The game instance is fetched only after that.
    game::RegisterComponents(types);
    tw.world.BeginScene("Game");
    ASSERT_TRUE(eng::SceneLoader(tw.world, types)
                    .LoadFile(testing_support::SourceDir() / "content" / "scenes" / "Game.json"));
    game::Game* game = game::Game::Instance();
    ASSERT_TRUE(game->SaveLoader().LoadGameFromString(*game, saveString));
    EXPECT_TRUE(game->IsPrivacyPolicyAccepted());
    EXPECT_TRUE(game->IsMiniTutorFinished());  // a JSON true reads as the flag
    EXPECT_TRUE(game->IsHoldToRotateMode());   // and so does the text "1"
    std::string json;
    dj::WriteJson(game->SaveToDictionary(), json);
    // The document as the game writes it back: flags as numbers, reals as text.
    EXPECT_EQ(
        json,
        testing_support::WithPlayerInventory(
            R"({"PP":1,"BE":{"Beacons":[]},"CR":{"ResearchedKeys":[],"ResearchedValues":[],"Scanned":[],"Watched":[]},"CS":{"FCS":1},"DE":{"Times":[0,0,0],"Inv_0":{"Rows":1},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1}},"PC":{"OWC_X":"1.5","UWC_Y":"-20"},"PL":{"Attributes":[],"Skills":[]},"SS":{"Scanned":[],"Watched":[]},"ST":{"DRig_0":{"Workshop":[]},"DRig_1":{"Workshop":[]},"DRig_2":{"Workshop":[]}},"P":{"Keys":4,"Level":1,"Health":"100","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"},"MT":1,"HTR":1})",
            testing_support::UnbuiltPlayerInventoryJson));
}

}  // namespace
