#include <gtest/gtest.h>

#include <string>

#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace language_dropdown_test {
namespace {

// The privacy window at a first start, its language list used through the pointer as a player would.
struct LanguageDropdownTest : testing_support::GameFixture {
    eng::UiTree* tree = nullptr;
    void SetUp() override {
        LoadScene();
        RunStartUp();
        tree = &tw.world.Service<eng::UiTree>();
        ASSERT_TRUE(game->GetUI()->GetWindowsSystem()->GetPrivacyPolicyWindow()->IsShowing());
    }
    // Down and up on the node, a frame each; false when no point of it can be reached.
    bool Tap(std::string_view path) {
        eng::UiNodeLookup found = tree->FindByPath(path);
        if (!found.node) return false;
        eng::Vector2 point{0.0f};
        if (!tree->FindPressPoint(*found.node, point)) return false;
        tw.world.Service<eng::Input>().PointerDown(0, point);
        Frames(1);
        tw.world.Service<eng::Input>().PointerUp(0, point);
        Frames(1);
        return true;
    }
};

TEST_F(LanguageDropdownTest, EveryLanguageOfThePolicyListCanBeChosenAtBothScreenSizes) {
    const auto& codes = game->GetLocalizationSystem()->LanguageCodes();
    ASSERT_EQ(codes.size(), 12u);
    auto* dropdown =
        tree->FindByPath("PrivacyPolicyWindow/languageDropdown").node->GetComponent<eng::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    ASSERT_EQ(dropdown->Options().size(), codes.size());
    for (eng::Vector2 size : {eng::Vector2(1920, 1080), eng::Vector2(1280, 720)}) {
        tree->SetScreenSize(size);
        // Last to first, then back to the first: a player who picks another language can come back.
        for (int i = static_cast<int>(codes.size()) - 1; i >= 0; --i) {
            SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y << " " << codes[i]);
            ASSERT_TRUE(Tap("PrivacyPolicyWindow/languageDropdown"));
            ASSERT_TRUE(dropdown->IsExpanded());
            const eng::UiRect list = dropdown->List()->GetComponent<eng::RectTransform>()->Layout();
            EXPECT_GE(list.min.y, -0.01f);
            EXPECT_LE(list.max.y, 1080.01f);
            ASSERT_TRUE(Tap("languageDropdown List/Item " + std::to_string(i))) << "the item is out of reach";
            EXPECT_FALSE(dropdown->IsExpanded());
            EXPECT_EQ(game->GetLocalizationSystem()->CurrentLanguageCode(), codes[i]);
        }
    }
}

}  // namespace
}  // namespace language_dropdown_test
