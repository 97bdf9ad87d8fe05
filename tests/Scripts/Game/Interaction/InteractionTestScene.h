/*
 * Builds a small world for interaction tests: a camera with its ray, the interaction system, and a
 * buttons widget that records what it receives. A test places objects, gives them colliders and
 * targets, and calls Step; the ray then reports to the system, which hands changes to the
 * recorder. The recorder's texts are what the tests compare.
 */
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "Scripts/Game/Interaction/CharacterInteractableController.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/Interaction/IInteractableButtonsWidget.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/Interaction/SimpleInteractables.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace interaction_test {

// Stands in for the heads-up display's buttons: writes down every hand-over as the buttons would see it.
class RecordingButtons : public eng::Component, public game::IInteractableButtonsWidget {
    ENG_COMPONENT("RecordingButtons")

public:
    // One text for each hand-over, oldest first. Tests may clear it to look at a later part alone.
    std::vector<std::string> shown;
    std::vector<bool> visibility;
    int inits = 0;

    void Init(game::Game&) override { ++inits; }
    void SetInteractable(const std::vector<game::IInteractable*>* interactables) override {
        // The text is made at once and the pointer is not kept, so the record stays right even if
        // the list is changed or destroyed later.
        shown.push_back(Describe(interactables));
    }
    void SetWidgetVisibility(bool isVisible) override { visibility.push_back(isVisible); }

    // "none", "empty", or the targets as "Name:UIType" joined by commas.
    static std::string Describe(const std::vector<game::IInteractable*>* interactables) {
        // Null and an empty list are told apart because they mean different things: nothing hit,
        // or a hit without targets.
        if (!interactables) return "none";
        if (interactables->empty()) return "empty";
        std::string text;
        for (const game::IInteractable* target : *interactables) {
            if (!text.empty()) text += ",";
            text += fmt::format("{}:{}", target->SelfObject()->Name(),
                                game::InteractableUITypeName(target->UIType()));
        }
        return text;
    }
};

// A camera at the origin looking along +Z with its interaction ray, and the system and buttons it feeds.
struct InteractionScene {
    // Has to come first: the references below are taken from this world while the members are
    // built in order.
    testing_support::TestWorld tw;
    eng::SceneObject& systemObject = tw.world.CreateObject("InteractableSystem");
    game::InteractableSystem& system = systemObject.AddComponent<game::InteractableSystem>();
    RecordingButtons& buttons = systemObject.AddComponent<RecordingButtons>();
    eng::SceneObject& camera = tw.world.CreateObject("Camera");
    game::CharacterInteractableController& ray = camera.AddComponent<game::CharacterInteractableController>();

    InteractionScene() {
        // The wiring runs from the ray to the system and on to the buttons, and has to be complete
        // before the first Step. Layers not named in the mask, such as Fish, do not stop the ray.
        system.SetInteractableButtonsWidget(&buttons);
        ray.SetCameraTransform(&camera);
        ray.SetRaycastMask({"Default", "Interactable", "Terrain"});
        ray.SetInteractableSystem(&system);
    }

    eng::SceneObject& Place(const std::string& name, eng::Vector3 position,
                            eng::SceneObject* parent = nullptr) {
        eng::SceneObject& object = tw.world.CreateObject(name);
        // The parent is attached before the position is set, so attaching cannot shift an object
        // that was already placed.
        if (parent) object.SetParent(parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // The default layer is in the ray mask, so a box can be hit unless the test picks a layer
    // outside it.
    eng::BoxCollider& Box(eng::SceneObject& object, int layer = eng::Layers::Interactable) {
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetLayer(layer);
        return box;
    }
    template <class T>
    T& Target(eng::SceneObject& object, game::InteractableUIType type) {
        T& target = object.AddComponent<T>();
        // Sets the control explicitly, so a test can give a target a type other than the default
        // of its class.
        target.SetUIType(type);
        return target;
    }
    void Step() {
        // Moved objects reach the physics world only with this call; without it the ray would test
        // the colliders at their old places.
        tw.world.Service<eng::PhysicsWorld>().SyncTransforms();
        ray.PerFrameProcess();
    }
};

}  // namespace interaction_test
