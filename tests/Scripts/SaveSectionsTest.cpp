#include <optional>
#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/GameSaveLoader.h"
#include "engine/core/Base64.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SaveTexts.h"

namespace {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;
using testing_support::GameFixture;

std::string Json(const dj::SaveValue& value) {
    std::string json;
    dj::WriteJson(value, json);
    return json;
}

// Every section of the save document, each as a save would hold it: a system not built yet gets content of
// a form this build does not know (as from a later build or the cloud) and keeps it as it came; a built
// system gets content in its own form, which it writes back the same.
struct Section {
    const char* key;
    std::string json;
};

std::string Unknown(const char* key) {
    return fmt::format(
        R"({{"FromALaterBuild":"{}","Count":3,"List":[1,-2,"x"],"Map":{{"Inner":{{"Deep":1}}}}}})", key);
}

const std::vector<Section>& EverySection() {
    static const std::vector<Section> sections = {
        // Two beacons: one with its own icon and place, one at the defaults (icon 0 at the origin).
        {"BE", R"({"Beacons":[{"Icon":2,"X":"10.5","Y":"-20","Z":"3.25"},{}]})"},
        {"BO", R"({"Needs":5,"Speed":600,"Oxygen":7,"Expa":1800})"},
        {"CH",
         R"({"MainChest":{"Level":1,"Inventory":{"Rows":1,"0_L":1,"0_0_ID":2,"0_0_AM":3},)"
         R"("InventoryShape":{"Length":30,"0_SI":1,"0_ID":2,"0_AM":3,"0_CO":-756893933,"1_IA":0,"1_SI":1,"1_ID":)"
         R"(2,"1_AM":3,"1_CO":-756893933,"2_IA":0,"3_IA":0,"4_IA":0,"5_IA":0,"6_IA":0,"7_IA":0,"8_IA":0,"9_IA":0,"10_IA":0,"11_IA":0,)"
         R"("12_IA":0,"13_IA":0,"14_IA":0,"15_IA":0,"16_IA":0,"17_IA":0,"18_IA":0,"19_IA":0,"20_IA":0,"21_IA":0,"22_IA":0,"23_IA":0,"24_IA":0,"25_IA":0,"26_IA":0,"27_IA":0,"28_IA":0,"29_IA":0}}})"},
        {"CR",
         R"({"CraftsCount":1,"ResearchedKeys":[2,7],"ResearchedValues":[1,1],"Scanned":[1,4],"Watched":[]})"},
        {"CS", R"({"FCS":1})"},
        {"DA", R"({"Progress":"0.25"})"},
        {"DE",
         R"({"Target":1700000000,"Times":[1700000000,0,1600000000],"Inv_0":{"Rows":1,"0_L":2,"0_0_ID":7,)"
         R"("0_0_AM":1,"0_1_ID":2,"0_1_AM":3},"Inv_1":{"Rows":1},"Inv_2":{"Rows":1,"0_L":1,"0_0_ID":2,)"
         R"("0_0_AM":3}})"},
        {"GA", R"({"ActiveType":2})"},
        {"MI", R"({"3":1,"4":1})"},
        // A ready task, an empty name between two commas and a collected one; loaded and written as they were.
        {"OU", R"({"Reported":1,"ReportedId":"0f8fad5b","ReadyToCollect":"GameOne,,GameTwo","Collected":"GameThree"})"},
        {"PC", R"({"OWC_X":"1","UWC_Z":"-3"})"},
        {"PL", R"({"Created":1,"SkPoints":3,"Attributes":[6,5,5,5,5,4],"Skills":[1,0,0,0,0,2]})"},
        {"PR", R"({"RewardGot":1})"},
        {"RA", R"({"NoAds":1})"},
        {"RU", R"({"Rated":1})"},
        // The fourth quest of the chain (iron ore for the oxygen tank), which nothing in this save satisfies.
        {"QU", R"({"Index":3})"},
        {"SS", R"({"Scanned":[0,1],"Watched":[]})"},
        {"SI", R"({"CatchesCount":7})"},
        // A built rig with a finished slot and one waiting to be built; loaded as they were.
        {"ST",
         R"({"DRig_0":{"Workshop":[{"Slots":[{"State":2}]},{"Slots":[{"State":2}]}],"Built":1},"DRig_1":{"Workshop":[{"Slots":[{"State":1,"LeftTime":540}]}]},"DRig_2":{"Workshop":[{"Slots":[{"State":1,"LeftTime":600}]}]}})"},
        {"UN", R"({"Inv":{"Rows":1,"0_L":1,"0_0_ID":2,"0_0_AM":3}})"},
        {"UP", R"({"UpgradesCount":2})"},
        {"P",
         testing_support::WithPlayerInventory(
             R"({"Keys":9,"Level":1,"Health":"80","Oxygen":"100","Food":"100","Water":"100","Stamina":"100"})",
             testing_support::EmptyPlayerInventoryJson())},
    };
    return sections;
}

// The stored save is read at start-up, the gates open on it, and the quick save of the application's pause
// writes it back.
TEST_F(GameFixture, EverySectionOfAStoredSaveSurvivesAStartAndASave) {
    std::string document = R"({"PP":1)";
    for (const Section& section : EverySection())
        document += fmt::format(R"(,"{}":{})", section.key, section.json);
    document += R"(,"MT":1,"HTR":1})";
    tw.store.SetString("save", eng::Base64Encode(document));
    LoadScene();
    RunStartUp();
    tw.store.DeleteAll();
    tw.driver.SetApplicationPaused(true);
    const std::optional<std::string> json =
        game::GameSaveLoader::DecodeSaveDocumentText(tw.store.GetString("save"));
    ASSERT_TRUE(json.has_value());
    const std::optional<dj::SaveValue> saved = dj::ReadJson(*json);
    ASSERT_TRUE(saved.has_value());
    for (const Section& section : EverySection()) {
        SCOPED_TRACE(section.key);
        const dj::SaveMap* written = DE::GetDictionary(saved->TryGet<dj::SaveMap>(), section.key);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(Json(dj::SaveValue(*written)), section.json);
    }
    // In the document's own order, with nothing lost or added.
    EXPECT_EQ(*json, document);
}

}  // namespace
