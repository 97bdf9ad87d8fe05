/*
 * Declares the fish, the logic that runs its behaviour states, and the catchable kind with its
 * interaction target. SingleFish keeps the life state and a single countdown, and leaves steering
 * to its SingleFishLogic, whose states call back into the fish for position, damage and animation.
 * Parts are assigned first, then Init links them, and after that the two process methods must be
 * driven from outside. The pointers between these objects carry no ownership.
 */
#pragma once

#include <functional>
#include <vector>

#include "Scripts/Game/Interaction/InteractableObject.h"
#include "Scripts/Game/SingleFishes/FishStates.h"
#include "Scripts/Game/SingleFishes/SingleFishMovingLogic.h"
#include "Scripts/Game/SingleFishes/SingleFishTypes.h"
#include "engine/scene/Component.h"

namespace eng {
class Animator;
class ItemDefinition;
class SceneObject;
}  // namespace eng

namespace game {

class CatchableFish;
class SingleFish;
class SingleFishBehaviourParameters;
class SingleFishesSystem;

// A fish's behaviour states and its movement.
class SingleFishLogic : public eng::Component {
    ENG_COMPONENT("SingleFishLogic")
    std::vector<FishState*> _states;
    SingleFishMovingLogic _movingLogic;
    // Null until SetInitialState succeeds; both process methods do nothing before then.
    FishState* _activeState = nullptr;
    SingleFish* _fish = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(const SingleFishWorld* world, SingleFish* fish, const SingleFishBehaviourParameters* parameters,
              std::function<void(float)> setAnimationSpeedAction);
    void SetInitialState();
    void ChangeState(FishState* oldState, FishState* newState);
    void PerFrameProcess(float deltaTime);
    void PerSecProcess();

    SingleFishMovingLogic& MovingLogic() { return _movingLogic; }
    FishState* ActiveState() const { return _activeState; }
    const std::vector<FishState*>& States() const { return _states; }
    // To be called before Init, which passes the world, fish and parameters to the states listed
    // at that time.
    void SetStates(std::vector<FishState*> states) { _states = std::move(states); }
};

// A solitary fish living around its area's home point.
class SingleFish : public eng::Component {
    ENG_COMPONENT("SingleFish")

public:
    static int AttackingAnimatorParameter();

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Once per fish; a second call is refused.
    virtual void Init(const SingleFishWorld* world, eng::Vector3 homePosition,
                      std::function<eng::Vector3()> getRandomHomeAreaPositionFunc);
    void PerFrameProcess(float deltaTime);
    void PerSecProcess();
    // From the stun gun: the fish hangs still for its stun time; a second hit starts the time again.
    void Stun();
    // Also the way back from the respawn wait. It takes a new point from the home-area function
    // each time, or the home position if there is no such function.
    void Spawn();
    void HideForRespawnCooldown();

    eng::Vector3 GetSelfPosition() const;
    // The fixed point given to Init, from which the hunt's distance limits are measured; it
    // doesn't follow the point where the fish last spawned.
    eng::Vector3 GetHomePosition() const { return _homePosition; }
    eng::Vector3 GetEnemyPosition() const;
    eng::Vector3 GetForward() const;
    eng::Vector3 GetRight() const;
    eng::Vector3 GetRandomPositionToMove() const;
    void DoDamageToEnemy(float damage);
    void PlayAttackAnimation();
    void SetAnimationSpeed(float speed);

    // Needs _logic to be set, as it returns a reference without a test.
    SingleFishMovingLogic& MovingLogic();
    SingleFishLogic* Logic() const { return _logic; }
    float Health() const { return _health; }
    eng::SceneObject* SelfTransform() const { return _selfTransform; }
    eng::Animator* Animator() const { return _animator; }
    const SingleFishBehaviourParameters* Parameters() const { return _parameters; }
    FishLivingState LivingState() const { return _livingState; }
    float LivingStateTimer() const { return _livingStateTimer; }
    bool IsInitialized() const { return _isInitialized; }

    // Must come before Init. A null self is replaced there by the fish's own object, while null
    // parameters or a null logic make Init fail.
    void SetParts(eng::SceneObject* self, SingleFishBehaviourParameters* parameters, SingleFishLogic* logic,
                  eng::Animator* animator, float health) {
        _selfTransform = self;
        _parameters = parameters;
        _logic = logic;
        _animator = animator;
        _health = health;
    }

protected:
    float _health = 0.0f;
    eng::SceneObject* _selfTransform = nullptr;
    SingleFishBehaviourParameters* _parameters = nullptr;
    SingleFishLogic* _logic = nullptr;
    eng::Animator* _animator = nullptr;
    FishLivingState _livingState = FishLivingState::Initial;
    const SingleFishWorld* _world = nullptr;
    eng::Vector3 _homePosition{0.0f};
    // One timer serves stun, death and the respawn wait, and _livingState tells which it counts.
    // Stun and HideForRespawnCooldown overwrite it, and it has no meaning while the fish lives.
    float _livingStateTimer = 0.0f;
    std::function<eng::Vector3()> _getRandomHomeAreaPositionFunc;
    // Gates the process, spawn, stun and hide methods, which do nothing while it is false.
    bool _isInitialized = false;

private:
    void SetAnimatorEnabled(bool enabled);
};

// The catch target on a catchable fish: the catch button puts its item into the inventory.
class CatchableFishInteractable : public InteractableObject {
    ENG_COMPONENT("CatchableFishInteractable")
    std::string _item;
    int _itemAmount = 1;
    CatchableFish* _fish = nullptr;
    SingleFishesSystem* _singleFishesSystem = nullptr;

public:
    // _uiType belongs to a base class, so it is assigned in the body; an initializer list can't
    // name it.
    CatchableFishInteractable() { _uiType = InteractableUIType::Catch; }
    void VisitFields(eng::FieldVisitor& visitor) override;
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Catch; }
    void Interact() override;

    // Called by CatchableFish::Init. While either pointer is null, Interact logs an error and
    // catches nothing.
    void Init(CatchableFish* fish, SingleFishesSystem* system) {
        _fish = fish;
        _singleFishesSystem = system;
    }
    const std::string& ItemName() const { return _item; }
    int ItemAmount() const { return _itemAmount; }
    void SetItem(std::string item, int amount) {
        _item = std::move(item);
        _itemAmount = amount;
    }
    // Null when the item database has no such item.
    const eng::ItemDefinition* Item() const;
};

// A fish that can be caught. It adds no behaviour states of its own, just the link between the
// interactable and the system that carries out the catch.
class CatchableFish : public SingleFish {
    ENG_COMPONENT("CatchableFish")
    CatchableFishInteractable* _interactable = nullptr;
    SingleFishesSystem* _system = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(const SingleFishWorld* world, eng::Vector3 homePosition,
              std::function<eng::Vector3()> getRandomHomeAreaPositionFunc) override;
    void SetSystem(SingleFishesSystem* system) { _system = system; }
    CatchableFishInteractable* Interactable() const { return _interactable; }
    void SetInteractable(CatchableFishInteractable* interactable) { _interactable = interactable; }
};

}  // namespace game
