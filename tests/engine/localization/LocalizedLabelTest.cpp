/*
 * Checks that a LocalizedLabel keeps the TextLabel on the same object showing its term in the
 * current language. The fixture loads two tables into the world's Localization service, MakeLabel
 * builds an object with both components, and the tests then switch language, term or enabled state
 * and read the text. The language change event links the service to the labels.
 */
#include "engine/localization/LocalizedLabel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/TestWorld.h"

namespace {

struct LocalizedLabelTest : ::testing::Test {
    // Declared before the localization reference, which is drawn from this world when the fixture
    // is built.
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::Localization& localization = tw.world.Service<eng::Localization>();

    void SetUp() override {
        ASSERT_TRUE(localization.LoadTableText(
            "en", R"({"format": 1, "terms": {"Settings": "Settings", "Language": "Language"}})", "en.json"));
        ASSERT_TRUE(localization.LoadTableText(
            "de", R"({"format": 1, "terms": {"Settings": "Einstellungen", "Language": "Sprache"}})",
            "de.json"));
    }

    // A label as content builds it: the fields are set before the object wakes.
    eng::TextLabel& MakeLabel(const std::string& term, std::string name = "Title") {
        // Activation is held back so that the term is already set when the label wakes and first
        // fills in its text.
        tw.world.SuspendActivation();
        auto& object = tw.world.CreateObject(std::move(name));
        auto& text = object.AddComponent<eng::TextLabel>();
        object.AddComponent<eng::LocalizedLabel>().SetTerm(term);
        tw.world.ResumeActivation();
        return text;
    }
};

TEST_F(LocalizedLabelTest, ShowsTheTermInTheCurrentLanguageAndFollowsChanges) {
    auto& text = MakeLabel("Settings");
    EXPECT_EQ(text.Text(), "Settings");
    localization.SetCurrentLanguageCode("de");
    EXPECT_EQ(text.Text(), "Einstellungen");
    localization.SetCurrentLanguageCode("en");
    EXPECT_EQ(text.Text(), "Settings");
}

TEST_F(LocalizedLabelTest, ADisabledLabelCatchesUpWhenEnabledAgain) {
    auto& text = MakeLabel("Settings");
    auto* bound = text.Object().GetComponent<eng::LocalizedLabel>();
    bound->SetEnabled(false);
    localization.SetCurrentLanguageCode("de");
    // While disabled the label ignores the change and keeps the old English text; enabling it
    // makes it look the term up afresh.
    EXPECT_EQ(text.Text(), "Settings");
    bound->SetEnabled(true);
    EXPECT_EQ(text.Text(), "Einstellungen");
}

TEST_F(LocalizedLabelTest, ANewTermIsShownAtOnce) {
    auto& text = MakeLabel("Settings");
    localization.SetCurrentLanguageCode("de");
    // No language change follows, so the new text has to come from SetTerm itself.
    text.Object().GetComponent<eng::LocalizedLabel>()->SetTerm("Language");
    EXPECT_EQ(text.Text(), "Sprache");
}

TEST_F(LocalizedLabelTest, ATermNoTableHasShowsItselfRatherThanNothing) {
    // Neither table has this term, and Localization answers an unknown term with an empty text;
    // the label then shows the term, so the gap is visible on screen.
    auto& text = MakeLabel("Labels/Depth");
    EXPECT_EQ(text.Text(), "Labels/Depth");
}

TEST_F(LocalizedLabelTest, ADestroyedLabelIsNoLongerTold) {
    auto& text = MakeLabel("Settings");
    tw.world.Destroy(&text.Object());
    // The subscription is counted after a frame has run, not straight after Destroy.
    tw.Frames(1);
    EXPECT_EQ(localization.LanguageChangedEvent.Count(), 0u);
    // Nothing is compared after this: the switch must simply run without reaching the destroyed
    // label.
    localization.SetCurrentLanguageCode("de");
}

TEST_F(LocalizedLabelTest, WithoutATextLabelItSaysSoOnce) {
    tw.world.SuspendActivation();
    auto& object = tw.world.CreateObject("Bare");
    // Added without a TextLabel, so there is no target to write to.
    auto& bound = object.AddComponent<eng::LocalizedLabel>();
    bound.SetTerm("Settings");
    tw.world.ResumeActivation();
    // Gives the label a second occasion to complain; the log must still hold a single line.
    localization.SetCurrentLanguageCode("de");
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"LocalizedLabel on 'Bare' has no TextLabel to show 'Settings'"}));
}

}  // namespace
