/*
 * Checks how Localization loads term tables, switches language and answers for terms that are
 * missing. Most tests start from a small English and a small German table given as text; the later
 * ones replace them by loading from a content folder. Results are read in three ways: the
 * translated text, the exact log lines and a count of language change events. The fixture clears
 * the log after its own loading, so a test sees only the lines it causes.
 */
#include "engine/localization/Localization.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// Tests that read real content need the source folder. Without the variable they take the working
// directory, so they then have to be started from the source root.
std::filesystem::path SourceDir() {
    const char* dir = std::getenv("UNDERSEA_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

constexpr std::string_view English = R"({"format": 1, "terms": {"Oxygen": "Oxygen", "Depth": "Depth"}})";
// Lacks "Depth" on purpose: that term has to fall back to the English table.
constexpr std::string_view German = R"({"format": 1, "terms": {"Oxygen": "Sauerstoff"}})";

struct LocalizationTest : ::testing::Test {
    eng::Localization localization;
    eng::LogCapture log;
    int changes = 0;

    void SetUp() override {
        // A failed assertion here keeps the test body from running, so no test goes on with a
        // table missing.
        ASSERT_TRUE(localization.LoadTableText("en", English, "en.json"));
        ASSERT_TRUE(localization.LoadTableText("de", German, "de.json"));
        // Subscribed after both tables are loaded, so the count starts with what the test itself
        // does.
        localization.LanguageChangedEvent.Add([this] { ++changes; });
        log.Clear();
    }
};

TEST_F(LocalizationTest, StartsInTheFallbackLanguage) {
    // No language has been chosen at this point, so "en" is the built-in starting value.
    EXPECT_EQ(localization.CurrentLanguageCode(), "en");
    EXPECT_EQ(localization.Translate("Oxygen"), "Oxygen");
}

TEST_F(LocalizationTest, ALanguageWithATableIsSetAndAnnouncedOnce) {
    EXPECT_TRUE(localization.SetCurrentLanguageCode("de"));
    // Setting the current language again succeeds but is no change, so the event count stays at 1.
    EXPECT_TRUE(localization.SetCurrentLanguageCode("de"));
    EXPECT_EQ(localization.CurrentLanguageCode(), "de");
    EXPECT_EQ(localization.Translate("Oxygen"), "Sauerstoff");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, ACodeWithoutATableChangesNothing) {
    // Codes are compared exactly: neither other letter case nor a trailing space finds the "de"
    // table.
    for (std::string_view code : {"xx", "DE", "", "de "}) {
        SCOPED_TRACE(std::string(code));
        // Each round expects exactly one error line, so the line of the round before has to go
        // first.
        log.Clear();
        EXPECT_FALSE(localization.SetCurrentLanguageCode(code));
        EXPECT_EQ(localization.CurrentLanguageCode(), "en");
        EXPECT_EQ(log.Texts(eng::LogLevel::Error),
                  (std::vector<std::string>{"Localization: no term table for the language '" +
                                            std::string(code) + "'"}));
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(LocalizationTest, AMissingTermShowsTheEnglishTextAndLogsOncePerLanguage) {
    localization.SetCurrentLanguageCode("de");
    EXPECT_EQ(localization.Translate("Depth"), "Depth");
    // The second request gives the same English text but adds no second line; "Oxygen" is in the
    // German table and is not logged at all.
    EXPECT_EQ(localization.Translate("Depth"), "Depth");
    EXPECT_EQ(localization.Translate("Oxygen"), "Sauerstoff");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Localization: the term 'Depth' is missing in 'de'"}));
    EXPECT_EQ(log.Lines().front().level, eng::LogLevel::Warning);
}

TEST_F(LocalizationTest, ATermNoTableHasIsEmptyAndEachTableReportsItOnce) {
    localization.SetCurrentLanguageCode("de");
    EXPECT_EQ(localization.Translate("Food"), "");
    EXPECT_EQ(localization.Translate("Food"), "");
    localization.SetCurrentLanguageCode("en");
    EXPECT_EQ(localization.Translate("Food"), "");
    // Three requests for "Food" under two languages end in two log lines, one for each table. The
    // empty term gives an empty text and is not reported.
    EXPECT_EQ(localization.Translate(""), "");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Localization: the term 'Food' is missing in 'de'",
                                                     "Localization: the term 'Food' is missing in 'en'"}));
}

TEST_F(LocalizationTest, MalformedTablesAreNamedByFileAndField) {
    struct Case {
        std::string text;
        bool loads;          // a table exists afterwards
        std::string error;   // the first error line
        std::string oxygen;  // what the table gives for "Oxygen" when it loads
    };
    // The cases fall into two groups. Broken JSON, a wrong format number or a missing term object
    // leaves no table; a bad single term or an unknown key costs only that entry, and the rest of
    // the table is kept.
    const std::vector<Case> cases = {
        {"{\"format\": 1, \"terms\": {", false, "fr.json: text: parse error at line 1", ""},
        {"[1, 2]", false, "fr.json: text: expected an object", ""},
        {R"({"terms": {}})", false, "fr.json: format: expected 1", ""},
        {R"({"format": 2, "terms": {}})", false, "fr.json: format: expected 1", ""},
        {R"({"format": 1})", false, "fr.json: terms: expected an object of texts by term", ""},
        {R"({"format": 1, "terms": ["Oxygen"]})", false,
         "fr.json: terms: expected an object of texts by term", ""},
        {R"({"format": 1, "terms": {"Depth": 3, "Oxygen": "Oxygène"}})", true,
         "fr.json: terms.Depth: expected a text", "Oxygène"},
        {R"({"format": 1, "terms": {"Depth": "", "Oxygen": "Oxygène"}})", true,
         "fr.json: terms.Depth: empty text", "Oxygène"},
        {R"({"format": 1, "terms": {"Oxygen": "Oxygène"}, "term": {}})", true, "fr.json: term: unknown key",
         "Oxygène"},
        // A repeated term keeps its last text.
        {R"({"format": 1, "terms": {"Oxygen": 3, "Depth": "", "Oxygen": "Oxygène"}})", true,
         "fr.json: terms.Depth: empty text", "Oxygène"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object for each case, so a table from an earlier case cannot make HasLanguage
        // true.
        eng::Localization fresh;
        log.Clear();
        // False means that something was wrong, not that nothing was loaded: in the last four
        // cases the table exists nevertheless. HasLanguage tells the two apart.
        EXPECT_FALSE(fresh.LoadTableText("fr", c.text, "fr.json"));
        ASSERT_FALSE(log.Texts(eng::LogLevel::Error).empty());
        // rfind with position 0 can only match at the start, so this is a prefix test; the
        // parser's own details may follow the expected text.
        EXPECT_EQ(log.Texts(eng::LogLevel::Error).front().rfind(c.error, 0), 0u) << log.Texts().front();
        EXPECT_EQ(fresh.HasLanguage("fr"), c.loads);
        if (c.loads) {
            // A faulty term is left out, so the fallback answers for it instead of an empty label.
            ASSERT_TRUE(fresh.SetCurrentLanguageCode("fr"));
            EXPECT_EQ(fresh.Translate("Oxygen"), c.oxygen);
            EXPECT_EQ(fresh.FindTable("fr")->count("Depth"), 0u);
        }
    }
}

TEST_F(LocalizationTest, TablesLoadFromTheContentFolderAndAMissingFileIsNamed) {
    localization.SetCurrentLanguageCode("de");
    // The root has to be set before LoadTables, which resolves the folder and the language files
    // against it.
    localization.SetContentRoot(SourceDir() / "content");
    // Switching to "de" above raised an event of its own; resetting the count leaves only what the
    // reload raises.
    changes = 0;
    // One missing file makes the result false, yet the other two languages are loaded and usable.
    EXPECT_FALSE(localization.LoadTables("localization", {"en", "ja", "zz"}));
    const auto missing = SourceDir() / "content" / "localization" / "zz.json";
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{missing.string() + ": cannot open the file"}));
    // The old tables are gone; the current language stays and the bound labels are told to refresh.
    EXPECT_FALSE(localization.HasLanguage("de"));
    EXPECT_TRUE(localization.HasLanguage("en"));
    EXPECT_TRUE(localization.HasLanguage("ja"));
    // The whole reload counts as one change, however many tables it brings in.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(localization.SetCurrentLanguageCode("ja"));
    EXPECT_EQ(localization.Translate("Settings"), "設定");
}

TEST_F(LocalizationTest, TablesOutsideTheContentFolderAreNotOpened) {
    localization.SetContentRoot(SourceDir() / "content");
    // The folder and the language code are both parts of the path, so each is tried with '..' in
    // it.
    EXPECT_FALSE(localization.LoadTables("../content/localization", {"en"}));
    EXPECT_FALSE(localization.LoadTables("localization", {"../../../../../../../etc/passwd"}));
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{
            "Localization: the term table of 'en' is not loaded: '../content/localization/en.json' climbs "
            "out of the content folder with '..'",
            "Localization: the term table of '../../../../../../../etc/passwd' is not loaded: "
            "'localization/../../../../../../../etc/passwd.json' climbs out of the content folder with "
            "'..'"}));
    // The fixture had loaded "en"; a load that brings in nothing still drops the tables held
    // before.
    EXPECT_FALSE(localization.HasLanguage("en"));
}

TEST_F(LocalizationTest, NoContentFolderLoadsNothingAndSaysSo) {
    EXPECT_FALSE(localization.LoadTables("localization", {"en"}));
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{"Localization: no content folder is set, so no term tables are loaded"}));
    // Without tables nothing is reported term by term: the load fault already was.
    EXPECT_EQ(localization.Translate("Oxygen"), "");
    // The single line is the error from LoadTables; the failed translation above adds none.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
