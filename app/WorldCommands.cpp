/*
 * Carries out the scenario commands that need the running game: turning the camera to a point,
 * reporting the body's position and target, reading or locating UI nodes, and pressing an
 * interaction button. Each acts at once, between frames, and reports through the log, where a
 * later expect can find the line. Most return false after logging why they could not act, while
 * InteractCommand returns the reason as text and the player stops on it. Poses and layout may be
 * out of date between frames, so the commands that depend on them refresh them first.
 */
#include "app/WorldCommands.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Interaction/CharacterInteractableController.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Controls/InteractableButton.h"
#include "Scripts/Game/UI/Controls/InteractableButtonsWidget.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"

namespace app {

namespace {

// Logs the reason itself, with the command's name in front, so callers only have to return false
// on null.
game::PlayerCharacter* ActiveBody(std::string_view command) {
    game::Game* game = game::Game::Instance();
    game::PlayerCharacter* body = game ? game->GetPlayerCharacterSystem()->GetActiveCharacter() : nullptr;
    if (!body) eng::Log::Error(fmt::format("{}: there is no active player body yet", command));
    return body;
}

std::string Point(eng::Vector3 p) {
    return fmt::format("{:.2f} {:.2f} {:.2f}", p.x, p.y, p.z);
}

std::string Describe(const game::IInteractable& target) {
    const eng::SceneObject* object = target.SelfObject();
    return fmt::format("{} ({})", object ? object->Path() : std::string("?"),
                       game::InteractableUITypeName(target.UIType()));
}

// The interaction button that a target's kind shows, or empty for a kind without one.
std::string_view ButtonKind(game::InteractableUIType type) {
    // Several types share one button, so callers compare these names and not the types: Mining and
    // DrillingRig both give "use".
    switch (type) {
        case game::InteractableUIType::Mining:
        case game::InteractableUIType::Use:
        case game::InteractableUIType::DrillingRig:
            return "use";
        case game::InteractableUIType::Catch:
            return "catch";
        case game::InteractableUIType::Enter:
            return "enter";
        case game::InteractableUIType::Scan:
            return "scan";
        default:
            return {};
    }
}

// Walks depth first, parent before children, and includes hidden buttons; the caller has to filter
// them out.
void CollectButtons(const eng::SceneObject& object, std::vector<game::InteractableButton*>& buttons) {
    if (auto* button = object.GetComponent<game::InteractableButton>()) buttons.push_back(button);
    for (const eng::SceneObject* child : object.Children()) CollectButtons(*child, buttons);
}

}  // namespace

bool LookAtCommand(const ScenarioCommand& command, GameSession&) {
    game::PlayerCharacter* body = ActiveBody("look-at");
    if (!body) return false;
    eng::SceneObject* camera = body->CachedCameraTransform();
    if (!camera) {
        eng::Log::Error("look-at: the active body has no camera");
        return false;
    }
    // The rotator turns the camera inside its parent, so the direction is taken into the parent's frame.
    eng::Vector3 direction = command.point - camera->GetTransform().Position();
    if (const eng::SceneObject* parent = camera->Parent())
        direction = glm::inverse(parent->GetTransform().Rotation()) * direction;
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Only a point at the camera itself has no direction. One straight above or below has a flat
    // distance of zero but still a valid pitch of -90 or 90 degrees.
    if (flat < 1e-6f && std::abs(direction.y) < 1e-6f) {
        eng::Log::Error("look-at: the point is where the camera is");
        return false;
    }
    // A positive pitch looks down and a yaw of zero looks along +z. For a direction of (1, -1, 0)
    // the flat distance is 1, which gives pitch 45 and yaw 90.
    const float pitch = glm::degrees(std::atan2(-direction.y, flat));
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    body->SetRotation(pitch, yaw);
    eng::Log::Info(fmt::format("look-at: {} (pitch {:.1f}, yaw {:.1f})", Point(command.point), pitch, yaw));
    return true;
}

bool WhereCommand(const ScenarioCommand&, GameSession& session) {
    game::PlayerCharacter* body = ActiveBody("where");
    if (!body) return false;
    const std::string position = Point(body->Object().GetTransform().Position());
    game::CharacterInteractableController* ray = body->InteractableController();
    if (!ray) {
        eng::Log::Info(fmt::format("where: {}; this body has no interaction ray", position));
        return true;
    }
    // Between frames nothing has re-read the poses yet: a scenario may have moved things since.
    session.World().Service<eng::PhysicsWorld>().SyncTransforms();
    eng::RaycastHit hit;
    // The result has three cases: null when the ray meets nothing in range, an empty list when it
    // meets something that offers no interaction, and otherwise the targets. The hit is read only
    // in the last two.
    const std::vector<game::IInteractable*>* targets = ray->FindInteractables(&hit);
    if (!targets) {
        eng::Log::Info(fmt::format("where: {}; nothing within {} m", position, ray->RaycastDistance()));
    } else if (targets->empty()) {
        eng::Log::Info(fmt::format("where: {}; {} at {:.2f} m, nothing to interact with", position,
                                   hit.collider->Object().Path(), hit.distance));
    } else {
        std::string names;
        // One hit can carry several targets, so their names are joined and share a single
        // distance.
        for (const game::IInteractable* target : *targets) {
            if (!names.empty()) names += ", ";
            names += Describe(*target);
        }
        eng::Log::Info(fmt::format("where: {}; target {} at {:.2f} m", position, names, hit.distance));
    }
    return true;
}

namespace {

// Checking each node's own flag is enough, because the caller has made sure the start node is
// active in the hierarchy and the walk never goes below an inactive one. Labels are joined in tree
// order, such as "Play | Quit", and empty ones leave no separator behind.
void CollectTexts(const eng::SceneObject& node, std::string& texts) {
    if (!node.ActiveSelf()) return;
    if (const auto* label = node.GetComponent<eng::TextLabel>(); label && !label->Text().empty()) {
        if (!texts.empty()) texts += " | ";
        texts += label->Text();
    }
    for (const eng::SceneObject* child : node.Children()) CollectTexts(*child, texts);
}

}  // namespace

bool ReadCommand(const ScenarioCommand& command, GameSession& session) {
    const eng::UiNodeLookup found = session.World().Service<eng::UiTree>().FindByPath(command.path);
    if (!found.node) {
        eng::Log::Error(fmt::format("read: {}", found.error));
        return false;
    }
    // A hidden node is an answer and not a failure, so a scenario can expect this line to check
    // that something has closed.
    if (!found.node->ActiveInHierarchy()) {
        eng::Log::Info(fmt::format("read: {}: hidden", command.path));
        return true;
    }
    std::string texts;
    CollectTexts(*found.node, texts);
    eng::Log::Info(fmt::format("read: {}: {}", command.path, texts));
    return true;
}

bool LocateCommand(const ScenarioCommand& command, GameSession& session) {
    eng::UiTree& tree = session.World().Service<eng::UiTree>();
    const eng::UiNodeLookup found = tree.FindByPath(command.path);
    if (!found.node) {
        eng::Log::Error(fmt::format("locate: {}", found.error));
        return false;
    }
    // Answered before the layout, since a hidden node's rectangle would tell the scenario nothing
    // about what is on screen.
    if (!found.node->ActiveInHierarchy()) {
        eng::Log::Info(fmt::format("locate: {}: hidden", command.path));
        return true;
    }
    // Laid out now: the game may have moved it after the frame's own layout.
    tree.Layout();
    const eng::UiRect rect = eng::RectTransform::SpaceOf(*found.node).CanvasRect();
    const eng::Vector2 centre = rect.Center();
    eng::Log::Info(fmt::format("locate: {}: at {:.0f}, {:.0f}", command.path, centre.x, centre.y));
    return true;
}

// Finds the visible button for the current target and feeds a click on it, as a player would press
// it, instead of calling the target directly. An empty result means that the click was fed; it
// takes effect in the frames that follow.
std::string InteractCommand(const ScenarioCommand& command, GameSession&, ScenarioInput& input, double dt) {
    game::Game* game = game::Game::Instance();
    game::InteractableSystem* system = game ? game->GetInteractableSystem() : nullptr;
    const std::vector<game::IInteractable*>* targets = system ? system->CurrentInteractables() : nullptr;
    if (!targets || targets->empty()) return "interact: there is no interaction target";
    // The first target decides which kind of button to look for, even when there are several.
    const game::IInteractable* first = targets->front();
    const std::string_view kind = ButtonKind(first->UIType());
    // The cast gives null both for a missing widget and for one of another type, so one check
    // covers the two.
    auto* widget = system
                       ? dynamic_cast<game::InteractableButtonsWidget*>(system->InteractableButtonsWidget())
                       : nullptr;
    if (!widget) return "interact: there are no interaction buttons";
    if (kind.empty()) return fmt::format("interact: {} has no interaction button to press", Describe(*first));
    // The button of the target's kind, as the widget shows it: a button holds the last target of its kind.
    game::InteractableButton* shown = nullptr;
    std::vector<game::InteractableButton*> buttons;
    CollectButtons(widget->Object(), buttons);
    for (game::InteractableButton* button : buttons) {
        const game::IInteractable* target = button->Target();
        if (!button->Object().ActiveInHierarchy() || !target || !button->Button()) continue;
        // A button may still hold a target from earlier, so it counts only if that target is among
        // the current ones.
        if (std::find(targets->begin(), targets->end(), target) == targets->end()) continue;
        // The kinds are compared, not the targets. If the first target is Mining and the button
        // holds a current DrillingRig, both give "use" and the button is taken.
        if (ButtonKind(target->UIType()) != kind) continue;
        shown = button;
        break;
    }
    if (!shown)
        return fmt::format("interact: no interaction button shows {}: the {} button is hidden",
                           Describe(*first), kind);
    // Names the button's own target, which is what the click will act on and may differ from the
    // first one.
    eng::Log::Info(fmt::format("interact: {}", Describe(*shown->Target())));
    // The copy keeps the line number of the interact command, so anything the input reports by
    // line points back to it. The click then goes through the same checks as a written one, and a
    // covered or ambiguous button comes back as an error.
    ScenarioCommand click = command;
    click.kind = ScenarioCommand::Kind::Click;
    click.path = shown->Button()->Object().Path();
    return input.ApplyUi(click, dt);
}

}  // namespace app
