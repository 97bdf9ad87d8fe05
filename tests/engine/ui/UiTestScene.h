#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

// A world with the UI component types, scenes read from JSON text, and pointers fed in canvas units of a
// 1920x1080 reference canvas (one unit a pixel on the default screen, y up).
struct UiScene : testing_support::TestWorld {
    eng::ComponentRegistry types;
    eng::Input& input = world.Service<eng::Input>();
    eng::UiTree& tree = world.Service<eng::UiTree>();

    UiScene() {
        types.Register<eng::Canvas>();
        types.Register<eng::RectTransform>();
        types.Register<eng::Image>();
        types.Register<eng::TextLabel>();
        types.Register<eng::Button>();
        types.Register<eng::Toggle>();
        types.Register<eng::ToggleGroup>();
        types.Register<eng::Slider>();
        types.Register<eng::Dropdown>();
        types.Register<eng::TextField>();
        types.Register<eng::ScrollView>();
        types.Register<eng::RectMask>();
        types.Register<eng::LegacyAnimation>();
        types.Register<eng::LocalizedLabel>();
    }

    // Loads {"format": 1, "objects": [...]} around the given objects.
    void Load(std::string_view objects) {
        eng::SceneLoader loader(world, types);
        const std::string text = std::string(R"({"format": 1, "objects": )") + std::string(objects) + "}";
        ASSERT_TRUE(loader.LoadText(text, "test.json"))
            << (loader.Errors().empty() ? "" : loader.Errors()[0]);
    }

    eng::SceneObject& Object(std::string_view path) {
        eng::UiNodeLookup found = tree.FindByPath(path);
        EXPECT_TRUE(found.node) << found.error;
        return *found.node;
    }
    template <class T>
    T& Get(std::string_view path) {
        T* component = Object(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        return *component;
    }

    static eng::Vector2 Screen(eng::Vector2 canvas) { return {canvas.x, 1080.0f - canvas.y}; }
    void Down(int id, eng::Vector2 canvas) { input.PointerDown(id, Screen(canvas)); }
    void Move(int id, eng::Vector2 canvas) { input.PointerMove(id, Screen(canvas)); }
    void Up(int id, eng::Vector2 canvas) { input.PointerUp(id, Screen(canvas)); }
    void Click(eng::Vector2 canvas) {
        Down(0, canvas);
        Up(0, canvas);
        Frames(1);
    }
};

// A full-screen canvas "UI" with the given children.
inline std::string CanvasWith(std::string_view children) {
    return std::string(R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": )") +
           std::string(children) + "}]";
}

// A node at a canvas point (its centre) with a size, anchored at the bottom-left corner.
inline std::string Rect(float x, float y, float w, float h) {
    return "{\"type\": \"RectTransform\", \"fields\": {\"_anchorMin\": [0, 0], \"_anchorMax\": [0, 0], "
           "\"_anchoredPosition\": [" +
           std::to_string(x) + ", " + std::to_string(y) + "], \"_sizeDelta\": [" + std::to_string(w) + ", " +
           std::to_string(h) + "]}}";
}

}  // namespace ui_test
