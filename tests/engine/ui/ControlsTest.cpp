#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace {

using eng::Vector2;
using ui_test::CanvasWith;
using ui_test::Rect;

TEST(SliderTest, PressAndDragSetTheValueAlongTheSliderAndMoveTheFill) {
    ui_test::UiScene scene;
    scene.Load(CanvasWith(R"([{"name": "Volume", "components": [)" + Rect(500, 100, 400, 40) +
                          R"(, {"type": "Image"}, {"type": "Slider", "fields": {"_minValue": 10, "_maxValue": 20,
                          "_value": 12, "_fillRect": "UI/Volume/Fill"}}], "children": [{"name": "Fill",
                          "components": [{"type": "RectTransform"}]}]}])"));
    scene.Frames(1);
    auto& slider = scene.Get<eng::Slider>("Volume");
    std::vector<float> changes;
    slider.ValueChangedEvent.Add([&](float value) { changes.push_back(value); });
    EXPECT_FLOAT_EQ(slider.Value(), 12.0f);
    EXPECT_FLOAT_EQ(scene.Get<eng::RectTransform>("Volume/Fill").AnchorMax().x, 0.2f);

    // The slider spans x 300..700: a press at 400 is a quarter, a drag to 650 seven eighths, past the end 1.
    scene.Down(0, Vector2(400, 100));
    scene.Frames(1);
    scene.Move(0, Vector2(650, 130));
    scene.Frames(1);
    scene.Move(0, Vector2(900, 100));
    scene.Up(0, Vector2(900, 100));
    scene.Frames(1);
    EXPECT_EQ(changes, (std::vector<float>{12.5f, 18.75f, 20.0f}));
    EXPECT_FLOAT_EQ(scene.Get<eng::RectTransform>("Volume/Fill").AnchorMax().x, 1.0f);

    slider.SetWholeNumbers(true);
    slider.SetValue(13.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 13.0f);
    slider.SetValue(-5.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
}

}  // namespace
