#include "app/WorldCommands.h"

#include <cmath>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Interaction/CharacterInteractableController.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace app {

namespace {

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
    if (flat < 1e-6f && std::abs(direction.y) < 1e-6f) {
        eng::Log::Error("look-at: the point is where the camera is");
        return false;
    }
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
    const std::vector<game::IInteractable*>* targets = ray->FindInteractables(&hit);
    if (!targets) {
        eng::Log::Info(fmt::format("where: {}; nothing within {} m", position, ray->RaycastDistance()));
    } else if (targets->empty()) {
        eng::Log::Info(fmt::format("where: {}; {} at {:.2f} m, nothing to interact with", position,
                                   hit.collider->Object().Path(), hit.distance));
    } else {
        std::string names;
        for (const game::IInteractable* target : *targets) {
            if (!names.empty()) names += ", ";
            names += Describe(*target);
        }
        eng::Log::Info(fmt::format("where: {}; target {} at {:.2f} m", position, names, hit.distance));
    }
    return true;
}

bool InteractCommand(const ScenarioCommand&, GameSession&) {
    game::Game* game = game::Game::Instance();
    const std::vector<game::IInteractable*>* targets =
        game ? game->GetInteractableSystem()->CurrentInteractables() : nullptr;
    if (!targets || targets->empty()) {
        eng::Log::Error("interact: there is no interaction target");
        return false;
    }
    game::IInteractable* target = targets->front();
    eng::Log::Info(fmt::format("interact: {}", Describe(*target)));
    target->Interact();
    return true;
}

}  // namespace app
