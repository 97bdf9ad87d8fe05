/*
 * Checks how the player's language is chosen, stored, restored and used for translation, mostly
 * against the shipped term tables. The fixture joins three parts: the localization package that
 * holds the tables, the store that keeps the choice, and the system under test, which works on
 * both. Init has to run before a language is set or a term is translated, and the tests prepare
 * the store before it where a saved choice matters. The last test repeats the restoring within the
 * real start-up.
 */
#include "Scripts/Game/Localization/LocalizationSystem.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::SourceDir;

struct LocalizationSystemTest : ::testing::Test {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    // The same service that the system uses, so a test can replace its tables behind the system's
    // back.
    eng::Localization& package = tw.world.Service<eng::Localization>();
    game::LocalizationSystem* system = nullptr;

    void SetUp() override {
        package.SetContentRoot(SourceDir() / "content");
        // Init is left to the tests, because some must fill or empty the store first.
        system = &tw.world.CreateObject("LocalizationSystem").AddComponent<game::LocalizationSystem>();
    }
    // Keeps a missing key apart from a stored empty string, which the cases below treat as
    // different states.
    std::optional<std::string> Stored() const {
        if (!tw.store.HasKey(game::LocalizationSystem::LangSaveKey)) return std::nullopt;
        return tw.store.GetString(game::LocalizationSystem::LangSaveKey);
    }
};

TEST_F(LocalizationSystemTest, OffersTheTwelveLanguagesInDropDownOrder) {
    // The key is pinned because saved choices are found by it: under another name, players would
    // fall back to the default language.
    EXPECT_EQ(game::LocalizationSystem::LangSaveKey, "Lang");
    EXPECT_EQ(system->LanguageCodes(), (std::vector<std::string>{"en", "de", "fr", "es", "it", "pt", "id",
                                                                 "ru", "tr", "hi", "ja", "ko"}));
}

TEST_F(LocalizationSystemTest, SetCurrentLanguageSetsStoresAndLogs) {
    struct Case {
        std::string code;
        std::string current;                // the language afterwards
        std::optional<std::string> stored;  // "Lang" afterwards
        std::vector<std::string> log;
    };
    // An empty code is ignored without an error, while an unknown one is logged as such. The match
    // is exact, so "DE" is refused although "de" is offered, and a path such as "../en" is refused
    // as well. The refused codes follow the "en" case, so English is the language they must leave
    // in place.
    const std::vector<Case> cases = {
        {"de", "de", "de", {"SetCurrentLanguage: de"}},
        {"ko", "ko", "ko", {"SetCurrentLanguage: ko"}},
        // Picking the language already shown is still a choice worth keeping.
        {"en", "en", "en", {"SetCurrentLanguage: en"}},
        {"", "en", std::nullopt, {"SetCurrentLanguage: "}},
        {"xx",
         "en",
         std::nullopt,
         {"SetCurrentLanguage: xx", "Language code 'xx' is not one of the offered languages"}},
        {"DE",
         "en",
         std::nullopt,
         {"SetCurrentLanguage: DE", "Language code 'DE' is not one of the offered languages"}},
        {"../en",
         "en",
         std::nullopt,
         {"SetCurrentLanguage: ../en", "Language code '../en' is not one of the offered languages"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The store is emptied before Init, so a key found afterwards can only come from this
        // case.
        tw.store.DeleteAll();
        system->Init();
        // Drops whatever Init logged, since the whole log is compared below and not just searched.
        log.Clear();
        system->SetCurrentLanguage(c.code);
        EXPECT_EQ(system->CurrentLanguageCode(), c.current);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(log.Texts(), c.log);
    }
}

TEST_F(LocalizationSystemTest, EmptyOrUnknownCodeKeepsTheChosenLanguageAndItsKey) {
    system->Init();
    system->SetCurrentLanguage("fr");
    for (const std::string code : {"", "xx"}) {
        SCOPED_TRACE(code);
        system->SetCurrentLanguage(code);
        EXPECT_EQ(system->CurrentLanguageCode(), "fr");
        EXPECT_EQ(Stored(), "fr");
        // Translating as well shows that the French table is still in use, not only that the code
        // was kept.
        EXPECT_EQ(system->Localize("Settings"), "Paramètres");
    }
}

TEST_F(LocalizationSystemTest, InitRestoresTheStoredLanguage) {
    struct Case {
        std::optional<std::string> stored;
        std::string current;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        // First run: the package's own choice stands and nothing is stored.
        {std::nullopt, "en", {}},
        {"ja", "ja", {}},
        {"hi", "hi", {}},
        {"xx", "en", {"Language code 'xx' is not one of the offered languages"}},
        {"", "en", {"Language code '' is not one of the offered languages"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        // Each case needs a world of its own, because a language restored by one case would
        // otherwise still be set when the next one expects the default.
        testing_support::TestWorld fresh;
        fresh.world.Service<eng::Localization>().SetContentRoot(SourceDir() / "content");
        if (c.stored) fresh.store.SetString(game::LocalizationSystem::LangSaveKey, *c.stored);
        auto& restored =
            fresh.world.CreateObject("LocalizationSystem").AddComponent<game::LocalizationSystem>();
        log.Clear();
        restored.Init();
        EXPECT_EQ(restored.CurrentLanguageCode(), c.current);
        // Init neither adds nor removes the key: a first run stores nothing, and an unusable value
        // such as "xx" is left in the store while English is shown.
        EXPECT_EQ(fresh.store.HasKey(game::LocalizationSystem::LangSaveKey), c.stored.has_value());
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), c.errors);
        // Restoring is not a choice of the player's: it does not log as one.
        EXPECT_FALSE(log.Contains("SetCurrentLanguage: " + c.current));
    }
}

TEST_F(LocalizationSystemTest, EveryTableLoadsWithEveryEnglishTermAndNoOther) {
    system->Init();
    // Nothing may be logged at any level, so a mere warning about one of the tables fails here
    // too.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
    const eng::Localization::Table* english = package.FindTable("en");
    ASSERT_NE(english, nullptr);
    EXPECT_GE(english->size(), 12u);
    // Init must have loaded every offered language and not just the current one, since no language
    // is chosen before these lookups.
    for (const std::string& code : system->LanguageCodes()) {
        SCOPED_TRACE(code);
        const eng::Localization::Table* table = package.FindTable(code);
        ASSERT_NE(table, nullptr);
        // Compares in both directions: the first loop finds terms that a translation lacks, the
        // second finds terms left over after their English entry was renamed or removed.
        for (const auto& [term, text] : *english) EXPECT_EQ(table->count(term), 1u) << "missing: " << term;
        for (const auto& [term, text] : *table)
            EXPECT_EQ(english->count(term), 1u) << "not in English: " << term;
    }
}

TEST_F(LocalizationSystemTest, LocalizeTranslatesInTheCurrentLanguage) {
    system->Init();
    struct Case {
        std::string code;
        std::string term;
        std::string text;
    };
    // A term is looked up as a whole, so slashes, spaces and question marks are part of the key.
    // The text may equal the term, as with "Oxygen", or differ from it, as with the reset
    // question.
    const std::vector<Case> cases = {
        {"en", "Oxygen", "Oxygen"},
        {"de", "Oxygen", "Sauerstoff"},
        {"ru", "Depth", "Глубина"},
        {"ja", "Labels/Yes", "はい"},
        {"en", "Message/Confirm Reset Progress?", "Reset all progress?"},
        {"en", "Undersea", "Undersea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " " + c.term);
        system->SetCurrentLanguage(c.code);
        EXPECT_EQ(system->Localize(c.term), c.text);
    }
}

TEST_F(LocalizationSystemTest, ATermNoTableHasIsEmptyAndLogsOnce) {
    system->Init();
    system->SetCurrentLanguage("it");
    // Choosing Italian has logged a line of its own, which would spoil the exact comparison below.
    log.Clear();
    // Callers such as the rate-us question decide what to do with an empty answer.
    EXPECT_EQ(system->Localize("rate_us_question"), "");
    // The second call returns the same empty text but adds no lines. The two expected lines both
    // come from the first call, which tries Italian and then falls back to English.
    EXPECT_EQ(system->Localize("rate_us_question"), "");
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Localization: the term 'rate_us_question' is missing in 'it'",
                                        "Localization: the term 'rate_us_question' is missing in 'en'"}));
}

TEST_F(LocalizationSystemTest, AnOfferedLanguageWithoutATableIsRefused) {
    system->Init();
    // After this load and the next no table for "de" is left, although the code is still offered.
    // The refusal therefore comes from the missing table and carries a different error from the
    // one for unknown codes.
    ASSERT_TRUE(package.LoadTableText("en", R"({"format": 1, "terms": {"Food": "Food"}})", "en.json"));
    package.LoadTables("no-such-folder", {"en"});
    log.Clear();
    system->SetCurrentLanguage("de");
    EXPECT_EQ(system->CurrentLanguageCode(), "en");
    // A choice is stored only once the language could be set, so a failed one leaves no key for
    // the next start to trip over.
    EXPECT_FALSE(Stored().has_value());
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"Localization: no term table for the language 'de'"}));
}

// The real game scene: the start-up restores the player's language.
struct LocalizationStartUpTest : testing_support::GameFixture {};

TEST_F(LocalizationStartUpTest, StartUpRestoresTheStoredLanguage) {
    tw.world.Service<eng::Localization>().SetContentRoot(testing_support::SourceDir() / "content");
    // Has to be stored before the scene starts, because the language is read during the start-up.
    tw.store.SetString(game::LocalizationSystem::LangSaveKey, "ko");
    LoadScene();
    RunStartUp();
    ASSERT_NE(game->GetLocalizationSystem(), nullptr);
    EXPECT_EQ(game->GetLocalizationSystem()->CurrentLanguageCode(), "ko");
    EXPECT_EQ(game->GetLocalizationSystem()->Localize("Loading"), "로딩 중");
    // Covers the whole start-up and not just the language: an error logged by any system fails the
    // test.
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
