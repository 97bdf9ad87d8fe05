/*
 * Declares the bars, labels and warnings that show the player's needs, all as scene components
 * holding plain pointers they do not own. Health, food and water share one base class that does
 * the drawing and leaves the choice of meter and events to its subclasses; the others stand alone
 * but keep the same cycle of Init, Subscribe, Refresh and Unsubscribe. Classes with a periodic
 * method rely on their owner to call it, as they have no timer of their own.
 */
#pragma once

#include "Scripts/Game/Player/ItemUsableType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class LegacyAnimation;
class SceneObject;
class Slider;
class TextLabel;
}  // namespace eng

namespace game {

// Forward declarations are enough, since only pointers and references appear here.
class AttentionSystem;
class Game;
class Player;
class PlayerParameter;

// A bar and a whole-number value of one need; it redraws only when the value or its maximum moved.
class SimpleNeedsView : public eng::Component {
protected:
    // The three widgets come from the scene and may each stay null; the drawing code checks before
    // every use.
    eng::Image* _progress = nullptr;
    eng::TextLabel* _currentValue = nullptr;
    eng::LegacyAnimation* _warningAnimation = nullptr;
    AttentionSystem* _attentionSystem = nullptr;
    Player* _player = nullptr;
    // Starts below any real reading of zero or more, so the first OnChanged draws even when the
    // need is at 0.
    float _lastValue = -1.0f;
    float _lastMaxValue = -1.0f;
    // True from PlayWarning until HideWarning; it follows the view's own pulse, not the state of
    // the attention system.
    bool _isWarningAnimationPlaying = false;
    bool _isWarningAnimationTriggered = false;
    // The handles identify this view's listeners, so that Unsubscribe removes these and nobody
    // else's.
    eng::EventHandle _changedHandle = 0;
    eng::EventHandle _warningOnHandle = 0;
    eng::EventHandle _warningOffHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    // Standalone, for tests.
    void Init(Player& player);
    // Call after Init, which supplies the sources, and only once before the matching Unsubscribe.
    virtual void Subscribe();
    virtual void Unsubscribe();
    // Public because it serves both as the event's callback and as the owner's refresh.
    void OnChanged();
    void PerSecProcess();

protected:
    // The subclass's choice of need. It may return null before a player is known, and every caller
    // in the base class checks for that.
    virtual PlayerParameter* Meter() const = 0;
    float GetValue() const;
    float GetMaxValue() const;
    virtual bool IsWarningTriggered() const = 0;
    // May be null, in which case the base class does not listen for that side of the warning.
    virtual eng::Event<>* WarningOnEvent() const = 0;
    virtual eng::Event<>* WarningOffEvent() const = 0;

public:
    // Calling it while a pulse is showing calls Play again; nothing is queued.
    void PlayWarning();
    void HideWarning();
    bool IsWarningShowing() const { return _isWarningAnimationPlaying; }
};

// Health's meter and attention events; what is drawn and when comes entirely from the base class.
class HealthView : public SimpleNeedsView {
    ENG_COMPONENT("HealthView")
protected:
    PlayerParameter* Meter() const override;
    bool IsWarningTriggered() const override;
    eng::Event<>* WarningOnEvent() const override;
    eng::Event<>* WarningOffEvent() const override;
};

// Food's counterpart; like its siblings it adds no fields, so the scene fields are those of the
// base class.
class FoodView : public SimpleNeedsView {
    ENG_COMPONENT("FoodView")
protected:
    PlayerParameter* Meter() const override;
    bool IsWarningTriggered() const override;
    eng::Event<>* WarningOnEvent() const override;
    eng::Event<>* WarningOffEvent() const override;
};

// Water's counterpart, with the same four overrides.
class WaterView : public SimpleNeedsView {
    ENG_COMPONENT("WaterView")
protected:
    PlayerParameter* Meter() const override;
    bool IsWarningTriggered() const override;
    eng::Event<>* WarningOnEvent() const override;
    eng::Event<>* WarningOffEvent() const override;
};

// Oxygen shows its value truncated, so a diver at 9.6 reads 9 and is not told there is more than there is.
class OxygenView : public eng::Component {
    ENG_COMPONENT("OxygenView")
    eng::TextLabel* _oxygen = nullptr;
    eng::Image* _oxygenProgress = nullptr;
    eng::LegacyAnimation* _warningAnimation = nullptr;
    AttentionSystem* _attentionSystem = nullptr;
    Player* _player = nullptr;
    // Below zero for the same purpose as in SimpleNeedsView: the first reading differs and is
    // drawn.
    float _lastOxygenValue = -1.0f;
    bool _isWarningAnimationPlaying = false;
    eng::EventHandle _changedHandle = 0;
    eng::EventHandle _warningHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    // Enough for value and bar; without the other Init there is no attention system and so no
    // warning.
    void Init(Player& player);
    void Subscribe();
    void Unsubscribe();
    void OnOxygenChanged();
    void PerSecProcess();
    void PlayWarning();
    bool IsWarningShowing() const { return _isWarningAnimationPlaying; }
};

// Groups the four need views so that a screen makes one call for each step. It holds no values
// itself, and any view may be missing.
class MainStatsView : public eng::Component {
    ENG_COMPONENT("MainStatsView")
    HealthView* _healthView = nullptr;
    OxygenView* _oxygenView = nullptr;
    FoodView* _foodView = nullptr;
    WaterView* _waterView = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    // Needed after Init to show the first values, as the views otherwise wait for a change.
    void Refresh();
    void Subscribe();
    void Unsubscribe();
    void PerSecondProcess();
};

// Flashes each time health drops; rises never flash.
class HealthDamageView : public eng::Component {
    ENG_COMPONENT("HealthDamageView")
    eng::LegacyAnimation* _animation = nullptr;
    // Health at the last event or activation; the next reading is compared with it.
    float _lastValue = -1.0f;
    Player* _player = nullptr;
    bool _isAnimationPlaying = false;
    eng::EventHandle _changedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Player& player);
    // To be called when the display comes up, before new health events are judged, so that the
    // comparison starts from the present health.
    void OnActivate();
    void Subscribe();
    void Unsubscribe();
    void OnHealthChanged();
    void PerSecProcess();
    bool IsFlashing() const { return _isAnimationPlaying; }
};

// Joins two separate signs: a short flash on each loss, run by the damage view, and a root object
// that stays on for as long as the low-health attention lasts.
class HealthGlobalWarningWidget : public eng::Component {
    ENG_COMPONENT("HealthGlobalWarningWidget")
    HealthDamageView* _damageView = nullptr;
    eng::SceneObject* _lowHealthRoot = nullptr;
    AttentionSystem* _attentionSystem = nullptr;
    eng::EventHandle _startHandle = 0;
    eng::EventHandle _endHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    // Brings both signs in line with the present state, which the events alone would not report.
    void OnActivate();
    void Subscribe();
    void Unsubscribe();
    HealthDamageView* DamageView() const { return _damageView; }
};

// Stamina as bar and number, with no remembered value and no warning.
class StaminaView : public eng::Component {
    ENG_COMPONENT("StaminaView")
    eng::Image* _progressBar = nullptr;
    eng::TextLabel* _value = nullptr;
    Player* _player = nullptr;
    eng::EventHandle _changedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void Init(Player& player);
    // Listening goes with the screen's own, so nothing outlives the player it listens to.
    void Subscribe();
    void Unsubscribe();
    // Does nothing without a player, so it may be called before Init.
    void Refresh();
};

// The remaining energy of one kind of usable item on a slider; the kind decides which events count
// and which maximum applies.
class EnergyInfoView : public eng::Component {
    ENG_COMPONENT("EnergyInfoView")
    ItemUsableType _itemUsableType = ItemUsableType::Flashlight;
    eng::Slider* _energyProgressBar = nullptr;
    Player* _player = nullptr;
    eng::EventHandle _changedHandle = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void Init(Player& player);
    // Listening goes with the screen's own, so nothing outlives the player it listens to.
    void Subscribe();
    void Unsubscribe();
    void Refresh();
};

}  // namespace game
