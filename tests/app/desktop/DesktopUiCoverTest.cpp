#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/DesktopUi.h"

namespace {

using eng::UiDrawItem;

UiDrawItem Panel(eng::UiRect rect, float alpha = 1.0f) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Image;
    item.rect = rect;
    item.clip = {eng::Vector2(0.0f), eng::Vector2(1280.0f, 720.0f)};
    item.color = eng::Vector4(0.02f, 0.07f, 0.17f, alpha);
    return item;
}

// Only an opaque plain panel over the whole display hides what was drawn before it; anything the eye could
// see through or past keeps the items under it.
TEST(DesktopUiCoverTest, OnlyAnOpaquePanelOverTheWholeDisplayHidesWhatLiesUnderIt) {
    const eng::UiRect whole{eng::Vector2(0.0f), eng::Vector2(1280.0f, 720.0f)};
    const eng::UiRect bigger{eng::Vector2(-10.0f), eng::Vector2(1300.0f, 740.0f)};
    const std::string sprite = "panel";
    struct Case {
        const char* name;
        UiDrawItem cover;
        std::size_t first;  // with two items under the cover and one over it
    };
    UiDrawItem translucent = Panel(whole, 0.9f);
    UiDrawItem partial = Panel({eng::Vector2(0.0f), eng::Vector2(1280.0f, 700.0f)});
    UiDrawItem withSprite = Panel(whole);
    withSprite.sprite = &sprite;
    UiDrawItem halfFilled = Panel(whole);
    halfFilled.filled = true;
    halfFilled.fillAmount = 0.5f;
    UiDrawItem clipped = Panel(bigger);
    clipped.clip = {eng::Vector2(0.0f), eng::Vector2(640.0f, 720.0f)};
    UiDrawItem text = Panel(whole);
    text.kind = UiDrawItem::Kind::Text;
    const Case cases[] = {
        {"opaque panel over the window", Panel(whole), 2},
        {"larger than the window", Panel(bigger), 2},
        {"see-through", translucent, 0},
        {"short of the bottom edge", partial, 0},
        {"a sprite with its own transparency", withSprite, 0},
        {"filled by half", halfFilled, 0},
        {"clipped to half the window", clipped, 0},
        {"a text", text, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UiDrawItem small = Panel({eng::Vector2(10.0f), eng::Vector2(100.0f)});
        const std::vector<UiDrawItem> items = {small, small, c.cover, small};
        EXPECT_EQ(app::FirstUncoveredItem(items, eng::Vector2(1280.0f, 720.0f)), c.first);
    }
    // The top-most cover counts; an empty list draws from its start.
    const std::vector<UiDrawItem> two = {Panel(whole), Panel(whole), Panel({eng::Vector2(5.0f), eng::Vector2(9.0f)})};
    EXPECT_EQ(app::FirstUncoveredItem(two, eng::Vector2(1280.0f, 720.0f)), 1u);
    EXPECT_EQ(app::FirstUncoveredItem({}, eng::Vector2(1280.0f, 720.0f)), 0u);
    // A window grown past the panel shows what lies beside it.
    EXPECT_EQ(app::FirstUncoveredItem(two, eng::Vector2(1920.0f, 1080.0f)), 0u);
}

}  // namespace
