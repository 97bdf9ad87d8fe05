/*
 * Runs a fish's life cycle of spawning, living, stun and respawn wait, and passes control to its
 * behaviour states while it lives. The per-frame step makes the first spawn and drives the active
 * state; the per-second step runs the countdowns and the state's slower tests. SingleFishLogic
 * holds the active state and the movement, and switches when a state asks. Init must succeed
 * first, since both steps do nothing without it. A catchable fish also ties its interactable to
 * the system that handles the catch.
 */
#include "Scripts/Game/SingleFishes/SingleFish.h"

#include <cmath>

#include <fmt/format.h>

#include "Scripts/Game/SingleFishes/SingleFishBehaviourParameters.h"
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ItemStack.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {

// Logic

void SingleFishLogic::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_states", _states);
    _movingLogic.VisitFields(visitor);
}

void SingleFishLogic::Init(const SingleFishWorld* world, SingleFish* fish,
                           const SingleFishBehaviourParameters* parameters,
                           std::function<void(float)> setAnimationSpeedAction) {
    _fish = fish;
    _movingLogic.Init(world, fish->SelfTransform(), parameters, std::move(setAnimationSpeedAction));
    for (FishState* state : _states) {
        if (!state) continue;
        // The callback holds this logic by pointer, so the logic must outlive any use of its
        // states. Empty slots in the list are skipped.
        state->Init(world, fish, parameters, [this](FishState* oldState, FishState* newState) {
            ChangeState(oldState, newState);
        });
    }
}

void SingleFishLogic::SetInitialState() {
    if (_states.empty() || !_states.front()) {
        eng::Log::Error(fmt::format("SingleFishLogic. {} has no states", Object().Path()));
        return;
    }
    // The first state in the list is the starting one, so the order of _states matters.
    ChangeState(nullptr, _states.front());
}

void SingleFishLogic::ChangeState(FishState* /*oldState*/, FishState* newState) {
    if (!newState) return;
    // Set before OnActivate, so a state that switches again while being activated isn't
    // overwritten by the outer call. There is no leaving step, which is why the old state goes
    // unused.
    _activeState = newState;
    newState->OnActivate();
}

void SingleFishLogic::PerFrameProcess(float deltaTime) {
    if (!_activeState) return;
    _activeState->PerFrameProcess(deltaTime);
    // Comes after the state, so the movement works with the aims set in this same frame.
    _movingLogic.PerFrameProcess();
}

void SingleFishLogic::PerSecProcess() {
    if (_activeState) _activeState->PerSecProcess();
}

// Fish

int SingleFish::AttackingAnimatorParameter() {
    static const int id = eng::Animator::StringToHash("Attacking");
    return id;
}

void SingleFish::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_health", _health);
    visitor.Field("_selfTransform", _selfTransform);
    visitor.Field("_parameters", _parameters);
    visitor.Field("_logic", _logic);
    visitor.Field("_animator", _animator);
}

void SingleFish::Init(const SingleFishWorld* world, eng::Vector3 homePosition,
                      std::function<eng::Vector3()> getRandomHomeAreaPositionFunc) {
    if (_isInitialized) {
        eng::Log::Error("Double initialization");
        return;
    }
    if (!_selfTransform) _selfTransform = &Object();
    // Returning here leaves _isInitialized false, so Init may be tried again once the parts are
    // set, and the process steps do nothing until then.
    if (!_parameters || !_logic || !world) {
        eng::Log::Error(fmt::format("SingleFish. {} lacks its parameters or logic; it stays hidden", Object().Path()));
        return;
    }
    _isInitialized = true;
    _world = world;
    _homePosition = homePosition;
    _getRandomHomeAreaPositionFunc = std::move(getRandomHomeAreaPositionFunc);
    _logic->Init(world, this, _parameters, [this](float speed) { SetAnimationSpeed(speed); });
}

void SingleFish::PerFrameProcess(float deltaTime) {
    if (!_isInitialized) return;
    switch (_livingState) {
        case FishLivingState::Initial:
            // The first spawn waits for the first frame rather than happening in Init; the logic's
            // frame step runs from the next one.
            Spawn();
            return;
        case FishLivingState::Live:
            _logic->PerFrameProcess(deltaTime);
            return;
        default:
            return;
    }
}

void SingleFish::PerSecProcess() {
    if (!_isInitialized) return;
    switch (_livingState) {
        case FishLivingState::Live:
            _logic->PerSecProcess();
            return;
        case FishLivingState::Stun:
            // Each call counts as one second, so the caller must keep that pace. A stun of 2.5
            // goes 1.5, 0.5, -0.5 and ends on the third call.
            _livingStateTimer -= 1.0f;
            if (_livingStateTimer <= 0.0f) {
                _livingState = FishLivingState::Live;
                SetAnimatorEnabled(true);
                // A stunned hunter doesn't resume its hunt: it begins again with the first state.
                _logic->SetInitialState();
            }
            return;
        case FishLivingState::CooldownForRespawn:
            _livingStateTimer -= 1.0f;
            if (_livingStateTimer <= 0.0f) Spawn();
            return;
        case FishLivingState::Dead:
            _livingStateTimer -= 1.0f;
            if (_livingStateTimer <= 0.0f) HideForRespawnCooldown();
            return;
        case FishLivingState::Initial:
            return;
    }
}

void SingleFish::Stun() {
    if (!_isInitialized) return;
    _livingState = FishLivingState::Stun;
    _livingStateTimer = _parameters->StunSeconds;
    SetAnimatorEnabled(false);
}

void SingleFish::Spawn() {
    if (!_isInitialized) return;
    // Placed before it is switched on, so its collider never touches whoever stands where it waited hidden.
    const eng::Vector3 home = _getRandomHomeAreaPositionFunc ? _getRandomHomeAreaPositionFunc() : _homePosition;
    _selfTransform->GetTransform().SetPosition(home);
    _selfTransform->SetActive(true);
    _livingState = FishLivingState::Live;
    SetAnimatorEnabled(true);
    // Comes last, because the state's OnActivate may pick a target from the fish's position and
    // needs it placed.
    _logic->SetInitialState();
}

void SingleFish::HideForRespawnCooldown() {
    if (!_isInitialized) return;
    _livingState = FishLivingState::CooldownForRespawn;
    // The countdown goes on while the object is switched off, so PerSecProcess must still be
    // called for a hidden fish.
    _livingStateTimer = _parameters->RespawnCooldownSeconds;
    _selfTransform->SetActive(false);
}

eng::Vector3 SingleFish::GetSelfPosition() const {
    // After Init the moving logic is the source of the position; before it the scene object is, or
    // the origin when there is none.
    if (_logic && _isInitialized) return _logic->MovingLogic().SelfPosition();
    return _selfTransform ? _selfTransform->GetTransform().Position() : eng::Vector3(0.0f);
}

eng::Vector3 SingleFish::GetEnemyPosition() const {
    return _world ? _world->EnemyPosition() : eng::Vector3(0.0f);
}

eng::Vector3 SingleFish::GetForward() const {
    if (_logic && _isInitialized) return _logic->MovingLogic().SelfForward();
    return _selfTransform ? _selfTransform->GetTransform().Forward() : eng::Vector3(0, 0, 1);
}

eng::Vector3 SingleFish::GetRight() const {
    if (_logic && _isInitialized) return _logic->MovingLogic().SelfRotation() * eng::Vector3(1, 0, 0);
    return _selfTransform ? _selfTransform->GetTransform().Right() : eng::Vector3(1, 0, 0);
}

// Heads for a point in the home area, but no farther than one drawn step. With the fish at the
// origin, a home point at (30, 0, 40) and a step of 10, the result is (6, 0, 8); a step of 60
// returns the home point itself.
eng::Vector3 SingleFish::GetRandomPositionToMove() const {
    const float distance =
        _world->RandomRange(_parameters->MinNextMovePointDistance, _parameters->MaxNextMovePointDistance);
    const eng::Vector3 home = _getRandomHomeAreaPositionFunc ? _getRandomHomeAreaPositionFunc() : _homePosition;
    const eng::Vector3 self = GetSelfPosition();
    const eng::Vector3 toHome = home - self;
    const float length = glm::length(toHome);
    if (length <= distance) return home;
    const eng::Vector3 n = length > 0.00001f ? toHome / length : eng::Vector3(0.0f);
    // The height comes straight from the home point, while x and z use the full 3D direction, so
    // the level part of the step is shorter when home lies well above or below.
    return {self.x + distance * n.x, home.y, self.z + distance * n.z};
}

void SingleFish::DoDamageToEnemy(float damage) {
    if (_world && _world->doDamageToEnemy) _world->doDamageToEnemy(damage);
}

void SingleFish::PlayAttackAnimation() {
    if (!_animator) return;
    _animator->SetTrigger(AttackingAnimatorParameter());
    // The attack speed replaces the one set by the movement and stays until the animator's speed
    // is set again.
    _animator->SetSpeed(_parameters->AttackAnimationSpeed);
}

void SingleFish::SetAnimationSpeed(float speed) {
    if (_animator) _animator->SetSpeed(speed);
}

SingleFishMovingLogic& SingleFish::MovingLogic() {
    return _logic->MovingLogic();
}

void SingleFish::SetAnimatorEnabled(bool enabled) {
    if (_animator) _animator->SetEnabled(enabled);
}

// Catching

void CatchableFishInteractable::VisitFields(eng::FieldVisitor& visitor) {
    InteractableObject::VisitFields(visitor);
    visitor.Field("_item", _item);
    visitor.Field("_itemAmount", _itemAmount);
    visitor.Field("_fish", _fish);
}

const eng::ItemDefinition* CatchableFishInteractable::Item() const {
    return GetWorld().Service<eng::ItemRegistry>().FindItem(std::string_view(_item));
}

void CatchableFishInteractable::Interact() {
    if (!_fish || !_singleFishesSystem) {
        eng::Log::Error(fmt::format("CatchableFishInteractable. {} is not set up", Object().Path()));
        return;
    }
    const eng::ItemDefinition* item = Item();
    // An unknown item name or an amount of 0 or less is logged, and nothing is caught.
    if (!item || _itemAmount <= 0) {
        eng::Log::Error(fmt::format("CatchableFishInteractable. {} has no item '{}' x {}", Object().Path(), _item,
                                    _itemAmount));
        return;
    }
    eng::ItemInfo info;
    info.item = item;
    info.amount = _itemAmount;
    _singleFishesSystem->CatchFish(info, _fish);
}

void CatchableFish::VisitFields(eng::FieldVisitor& visitor) {
    SingleFish::VisitFields(visitor);
    visitor.Field("_interactable", _interactable);
}

void CatchableFish::Init(const SingleFishWorld* world, eng::Vector3 homePosition,
                         std::function<eng::Vector3()> getRandomHomeAreaPositionFunc) {
    // Tested here as well as in the base, so a refused second call doesn't touch the
    // interactable's links.
    if (_isInitialized) {
        eng::Log::Error("Double initialization");
        return;
    }
    SingleFish::Init(world, homePosition, std::move(getRandomHomeAreaPositionFunc));
    // _system is handed on at this moment, so SetSystem must come before Init; a later change
    // doesn't reach the interactable.
    if (_interactable) _interactable->Init(this, _system);
}

}  // namespace game
