/*
 * Draws the player's needs from change events instead of polling them. A view is first given its
 * player and attention system through Init, then Subscribe hooks its callbacks to the meter and
 * the warning events, and Unsubscribe takes them off again. Subscribing draws nothing by itself,
 * so the owner also asks for a refresh to get the first picture. Warning pulses are started by
 * events, and a periodic call hides them once their clip has stopped. The callbacks capture the
 * view itself, so a view has to be unsubscribed before it or its player goes away.
 */
#include "Scripts/Game/UI/Widgets/NeedsViews.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Attentions/AttentionSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Player/PlayerParameter.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LegacyAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

// The smallest positive float, so this is no tolerance: it lets through every real change, however
// small.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// In effect an exact inequality test: 50 against 50 is the same, 50 against 49.99 differs.
bool Differs(float a, float b) {
    return std::fabs(a - b) >= Epsilon;
}

// "F0": the nearest whole number, so 9.6 reads 10.
std::string WholeNumber(float value) {
    // A small rest disappears from the text: 0.4 reads 0 although the bar still has a sliver of
    // fill.
    return fmt::format("{:.0f}", value);
}

// Turns a value into a share of the maximum, so 30 of 120 fills 0.25. A maximum of zero or less
// gives an empty bar instead of a division by zero. The share is not capped here; SimpleNeedsView
// caps its value before calling.
void SetFill(eng::Image* image, float value, float maxValue) {
    if (image) image->SetFillAmount(maxValue > 0.0f ? value / maxValue : 0.0f);
}

void SetText(eng::TextLabel* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Lets the callers pass an unassigned component on as a null object instead of dereferencing it.
eng::SceneObject* ObjectOf(eng::Component* component) {
    return component ? &component->Object() : nullptr;
}

}  // namespace

void SimpleNeedsView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_progress", _progress);
    visitor.Field("_currentValue", _currentValue);
    visitor.Field("_warningAnimation", _warningAnimation);
}

// Without a player yet, only the attention system is taken and the view keeps whatever player it
// had.
void SimpleNeedsView::Init(Game& game) {
    _attentionSystem = game.GetAttentionSystem();
    if (game.GetPlayer()) Init(*game.GetPlayer());
}

// Stores the address of the player, who must outlive the view's use of it. The warning starts
// hidden until an event or a redraw calls for it.
void SimpleNeedsView::Init(Player& player) {
    _player = &player;
    SafeSetActive(ObjectOf(_warningAnimation), false);
}

// Reads zero while there is no meter, and so does the maximum, which together draw an empty bar
// and the text 0.
float SimpleNeedsView::GetValue() const {
    const PlayerParameter* meter = Meter();
    return meter ? meter->Value() : 0.0f;
}

float SimpleNeedsView::GetMaxValue() const {
    const PlayerParameter* meter = Meter();
    return meter ? meter->MaxValue() : 0.0f;
}

// Each source is hooked up only if it exists, so Init has to come first: without a player or an
// attention system the matching listener is simply not added. Calls must alternate with
// Unsubscribe, because a second one would overwrite the handles needed to remove the first
// listeners.
void SimpleNeedsView::Subscribe() {
    if (PlayerParameter* meter = Meter()) _changedHandle = meter->ChangedEvent.Add([this] { OnChanged(); });
    if (eng::Event<>* on = WarningOnEvent()) _warningOnHandle = on->Add([this] { PlayWarning(); });
    if (eng::Event<>* off = WarningOffEvent()) _warningOffHandle = off->Add([this] { HideWarning(); });
}

// Looks the sources up again through the same accessors, so the player and attention system must
// still be the ones that were subscribed to.
void SimpleNeedsView::Unsubscribe() {
    if (PlayerParameter* meter = Meter()) meter->ChangedEvent.Remove(&_changedHandle);
    if (eng::Event<>* on = WarningOnEvent()) on->Remove(&_warningOnHandle);
    if (eng::Event<>* off = WarningOffEvent()) off->Remove(&_warningOffHandle);
}

void SimpleNeedsView::OnChanged() {
    const float value = GetValue();
    const float maxValue = GetMaxValue();
    // Leaves early only when both numbers are unchanged. The maximum counts too, since 50 of 100
    // and 50 of 200 need different fills. The warning check below is skipped as well in that case.
    if (!Differs(value, _lastValue) && !Differs(maxValue, _lastMaxValue)) return;
    _lastValue = value;
    _lastMaxValue = maxValue;
    // Caps what is drawn, so a value of 120 with a maximum of 100 reads 100 and fills the bar
    // exactly. The remembered value above stays uncapped.
    const float shown = std::min(value, maxValue);
    SetFill(_progress, shown, maxValue);
    SetText(_currentValue, WholeNumber(shown));
    // A view drawn while the attention is already on starts its pulse here, without waiting for
    // another start event.
    if (!_isWarningAnimationTriggered && IsWarningTriggered()) PlayWarning();
}

void SimpleNeedsView::PlayWarning() {
    _isWarningAnimationPlaying = true;
    // The object is switched on before Play, so the clip starts on an active object.
    SafeSetActive(ObjectOf(_warningAnimation), true);
    if (_warningAnimation) _warningAnimation->Play();
}

// Reached both from the attention's end event, which may cut a running pulse short, and from the
// periodic check after the clip has stopped.
void SimpleNeedsView::HideWarning() {
    _isWarningAnimationPlaying = false;
    SafeSetActive(ObjectOf(_warningAnimation), false);
}

void SimpleNeedsView::PerSecProcess() {
    // The clip does not report its end, so it is asked here. A view without an animation counts as
    // finished and drops its flag at the next call.
    if (_isWarningAnimationPlaying && !(_warningAnimation && _warningAnimation->IsPlaying())) HideWarning();
}

// Null until Init has supplied a player. The base class reads, subscribes and unsubscribes through
// this one accessor, so the three need views differ only in what they return here and in their
// attention.
PlayerParameter* HealthView::Meter() const {
    return _player ? &_player->Health() : nullptr;
}

PlayerParameter* FoodView::Meter() const {
    return _player ? &_player->Food() : nullptr;
}

PlayerParameter* WaterView::Meter() const {
    return _player ? &_player->Water() : nullptr;
}

// Without an attention system there is no warning state, and the view just shows its number and
// bar.
bool HealthView::IsWarningTriggered() const {
    return _attentionSystem && _attentionSystem->IsHealthAttentionTriggered();
}

// Returns the address of the system's own event, so adding and removing reach the same listener
// list. Null tells the base class to skip this subscription.
eng::Event<>* HealthView::WarningOnEvent() const {
    return _attentionSystem ? &_attentionSystem->TriggerStartHealthAttentionEvent : nullptr;
}

eng::Event<>* HealthView::WarningOffEvent() const {
    return _attentionSystem ? &_attentionSystem->TriggerEndHealthAttentionEvent : nullptr;
}

bool FoodView::IsWarningTriggered() const {
    return _attentionSystem && _attentionSystem->IsFoodAttentionTriggered();
}

// Food's start event is named without the word Start that health's has; both play the same role
// for the base class.
eng::Event<>* FoodView::WarningOnEvent() const {
    return _attentionSystem ? &_attentionSystem->TriggerFoodAttentionEvent : nullptr;
}

eng::Event<>* FoodView::WarningOffEvent() const {
    return _attentionSystem ? &_attentionSystem->TriggerEndFoodAttentionEvent : nullptr;
}

bool WaterView::IsWarningTriggered() const {
    return _attentionSystem && _attentionSystem->IsWaterAttentionTriggered();
}

// Water follows the same pattern as food, with its own pair of events.
eng::Event<>* WaterView::WarningOnEvent() const {
    return _attentionSystem ? &_attentionSystem->TriggerWaterAttentionEvent : nullptr;
}

eng::Event<>* WaterView::WarningOffEvent() const {
    return _attentionSystem ? &_attentionSystem->TriggerEndWaterAttentionEvent : nullptr;
}

void OxygenView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_oxygen", _oxygen);
    visitor.Field("_oxygenProgress", _oxygenProgress);
    visitor.Field("_warningAnimation", _warningAnimation);
}

// Same two-step start as in SimpleNeedsView, repeated here because this class does not derive from
// it.
void OxygenView::Init(Game& game) {
    _attentionSystem = game.GetAttentionSystem();
    if (game.GetPlayer()) Init(*game.GetPlayer());
}

void OxygenView::Init(Player& player) {
    _player = &player;
    SafeSetActive(ObjectOf(_warningAnimation), false);
}

// Two listeners instead of three. The attention event only starts the pulse, so no handle for an
// end is kept.
void OxygenView::Subscribe() {
    if (_player) _changedHandle = _player->Oxygen().ChangedEvent.Add([this] { OnOxygenChanged(); });
    if (_attentionSystem)
        _warningHandle = _attentionSystem->TriggerOxygenAttentionEvent.Add([this] { PlayWarning(); });
}

void OxygenView::Unsubscribe() {
    if (_player) _player->Oxygen().ChangedEvent.Remove(&_changedHandle);
    if (_attentionSystem) _attentionSystem->TriggerOxygenAttentionEvent.Remove(&_warningHandle);
}

// Oxygen has no end event: the pulse ends by itself and the per-second step hides it.
void OxygenView::PlayWarning() {
    _isWarningAnimationPlaying = true;
    SafeSetActive(ObjectOf(_warningAnimation), true);
    if (_warningAnimation) _warningAnimation->Play();
}

void OxygenView::OnOxygenChanged() {
    // The handler is also called directly through MainStatsView::Refresh, possibly before any
    // player is set.
    if (!_player) return;
    const float value = _player->Oxygen().Value();
    // Compares the full value, not the shown whole number: going from 9.6 to 9.5 moves the bar
    // although the text stays at 9.
    if (!Differs(value, _lastOxygenValue)) return;
    _lastOxygenValue = value;
    // The cast cuts the fraction off, where WholeNumber would round 9.6 up to 10.
    SetText(_oxygen, std::to_string(static_cast<int>(value)));
    SetFill(_oxygenProgress, value, _player->Oxygen().MaxValue());
}

void OxygenView::PerSecProcess() {
    // The only place where the pulse is taken down, so the owner has to keep calling this while a
    // warning may be showing.
    if (_isWarningAnimationPlaying && !(_warningAnimation && _warningAnimation->IsPlaying())) {
        _isWarningAnimationPlaying = false;
        SafeSetActive(ObjectOf(_warningAnimation), false);
    }
}

void MainStatsView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_healthView", _healthView);
    visitor.Field("_oxygenView", _oxygenView);
    visitor.Field("_foodView", _foodView);
    visitor.Field("_waterView", _waterView);
}

// Passes the game to whichever of the four views the scene has assigned; an absent one is skipped
// here and in every method below.
void MainStatsView::Init(Game& game) {
    if (_healthView) _healthView->Init(game);
    if (_oxygenView) _oxygenView->Init(game);
    if (_foodView) _foodView->Init(game);
    if (_waterView) _waterView->Init(game);
}

// Runs the same handlers the change events run, so values already on screen are not drawn again.
void MainStatsView::Refresh() {
    if (_healthView) _healthView->OnChanged();
    if (_oxygenView) _oxygenView->OnOxygenChanged();
    if (_foodView) _foodView->OnChanged();
    if (_waterView) _waterView->OnChanged();
}

void MainStatsView::Subscribe() {
    if (_healthView) _healthView->Subscribe();
    if (_oxygenView) _oxygenView->Subscribe();
    if (_foodView) _foodView->Subscribe();
    if (_waterView) _waterView->Subscribe();
}

void MainStatsView::Unsubscribe() {
    if (_healthView) _healthView->Unsubscribe();
    if (_oxygenView) _oxygenView->Unsubscribe();
    if (_foodView) _foodView->Unsubscribe();
    if (_waterView) _waterView->Unsubscribe();
}

// Nothing but the end of warning pulses depends on this call; values arrive through events.
void MainStatsView::PerSecondProcess() {
    if (_healthView) _healthView->PerSecProcess();
    if (_oxygenView) _oxygenView->PerSecProcess();
    if (_foodView) _foodView->PerSecProcess();
    if (_waterView) _waterView->PerSecProcess();
}

void HealthDamageView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_animation", _animation);
}

void HealthDamageView::Init(Player& player) {
    _player = &player;
    // Hides the view's own object. The health listener is a plain callback, so it still runs while
    // the object is off and can switch it on again.
    SafeSetActive(&Object(), false);
}

void HealthDamageView::OnActivate() {
    // Takes the present health as the base for comparison, so a loss that happened before
    // activation does not flash afterwards.
    if (_player) _lastValue = _player->Health().Value();
}

void HealthDamageView::Subscribe() {
    if (_player) _changedHandle = _player->Health().ChangedEvent.Add([this] { OnHealthChanged(); });
}

void HealthDamageView::Unsubscribe() {
    if (_player) _player->Health().ChangedEvent.Remove(&_changedHandle);
}

void HealthDamageView::OnHealthChanged() {
    if (!_player) return;
    const float value = _player->Health().Value();
    // Only a fall counts. From 80 to 72 the difference is 8 and the view flashes; from 72 to 90 it
    // is negative and nothing shows. With the initial base of -1 the first reading cannot flash
    // either.
    if (_lastValue - value > Epsilon) {
        _isAnimationPlaying = true;
        SafeSetActive(&Object(), true);
        if (_animation) _animation->Play();
    }
    // Moved after rises too: after healing from 72 to 90, a hit down to 85 is measured from 90 and
    // flashes.
    _lastValue = value;
}

void HealthDamageView::PerSecProcess() {
    if (_isAnimationPlaying && !(_animation && _animation->IsPlaying())) SafeSetActive(&Object(), false);
}

void HealthGlobalWarningWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_damageView", _damageView);
    visitor.Field("_lowHealthRoot", _lowHealthRoot);
}

void HealthGlobalWarningWidget::Init(Game& game) {
    _attentionSystem = game.GetAttentionSystem();
    // The damage view needs a player, so it is left without one when the game has none yet.
    if (_damageView && game.GetPlayer()) _damageView->Init(*game.GetPlayer());
}

void HealthGlobalWarningWidget::OnActivate() {
    if (_damageView) _damageView->OnActivate();
    // The events below mark only the moments of change, so the present state is read here;
    // otherwise health that was already low would show nothing.
    SafeSetActive(_lowHealthRoot, _attentionSystem && _attentionSystem->IsHealthAttentionTriggered());
}

void HealthGlobalWarningWidget::Subscribe() {
    // Stands before the early return because damage flashes depend on the player alone and work
    // without an attention system.
    if (_damageView) _damageView->Subscribe();
    if (!_attentionSystem) return;
    _startHandle = _attentionSystem->TriggerStartHealthAttentionEvent.Add([this] { SafeSetActive(_lowHealthRoot, true); });
    _endHandle = _attentionSystem->TriggerEndHealthAttentionEvent.Add([this] { SafeSetActive(_lowHealthRoot, false); });
}

void HealthGlobalWarningWidget::Unsubscribe() {
    // Same order as in Subscribe, so the damage view is released even when there is no attention
    // system.
    if (_damageView) _damageView->Unsubscribe();
    if (!_attentionSystem) return;
    _attentionSystem->TriggerStartHealthAttentionEvent.Remove(&_startHandle);
    _attentionSystem->TriggerEndHealthAttentionEvent.Remove(&_endHandle);
}

void StaminaView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_progressBar", _progressBar);
    visitor.Field("_value", _value);
}

void StaminaView::Init(Game& game) {
    if (game.GetPlayer()) Init(*game.GetPlayer());
}

void StaminaView::Init(Player& player) {
    _player = &player;
}

void StaminaView::Subscribe() {
    // Each change event redraws at once, with no comparison to an earlier value.
    if (_player) _changedHandle = _player->Stamina().ChangedEvent.Add([this] { Refresh(); });
}

void StaminaView::Unsubscribe() {
    if (_player) _player->Stamina().ChangedEvent.Remove(&_changedHandle);
}

// Also the way to get the first picture, since Subscribe only waits for the next change. The value
// is drawn as it is, without a cap at the maximum.
void StaminaView::Refresh() {
    if (!_player) return;
    const float value = _player->Stamina().Value();
    SetFill(_progressBar, value, _player->Stamina().MaxValue());
    SetText(_value, WholeNumber(value));
}

void EnergyInfoView::VisitFields(eng::FieldVisitor& visitor) {
    // The item type is set by the scene, so the same class can serve a different item on each
    // object.
    visitor.Field("_itemUsableType", _itemUsableType);
    visitor.Field("_energyProgressBar", _energyProgressBar);
}

void EnergyInfoView::Init(Game& game) {
    if (game.GetPlayer()) Init(*game.GetPlayer());
}

void EnergyInfoView::Init(Player& player) {
    _player = &player;
}

void EnergyInfoView::Subscribe() {
    if (_player)
        _changedHandle = _player->EnergyChangedEvent.Add([this](ItemUsableType type) {
            // The event is shared by all usable items and carries the type that changed; changes
            // of other items are ignored.
            if (type == _itemUsableType) Refresh();
        });
}

void EnergyInfoView::Unsubscribe() {
    if (_player) _player->EnergyChangedEvent.Remove(&_changedHandle);
}

void EnergyInfoView::Refresh() {
    if (!_player || !_energyProgressBar) return;
    // The range is set before the value, so the value is placed against the right maximum. The
    // maximum depends on the item type alone, while the present amount is asked from the player.
    _energyProgressBar->SetRange(0.0f, Player::GetItemMaxEnergyAmount(_itemUsableType));
    _energyProgressBar->SetValueWithoutNotify(_player->GetItemEnergyAmount(_itemUsableType));
}

}  // namespace game
