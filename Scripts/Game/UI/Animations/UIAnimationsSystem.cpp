/*
 * Forwards requests for flying icons and texts to the flying items widget, which runs the flights.
 * Without a widget each request logs an error and starts nothing, and the default start position
 * comes back as zero.
 */
#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"

#include "Scripts/Game/UI/Animations/FlyingItemsWidget.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// Logs on every failed call, not just the first, so callers need no message of their own.
bool HasWidget(const FlyingItemsWidget* widget) {
    if (!widget) eng::Log::Error("UIAnimationsSystem. The flying items widget is not set");
    return widget != nullptr;
}

}  // namespace

void UIAnimationsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_flyingItemsWidget", _flyingItemsWidget);
}

eng::Vector2 UIAnimationsSystem::DefaultFlyingItemStartPosition() const {
    return HasWidget(_flyingItemsWidget) ? _flyingItemsWidget->DefaultFlyingItemStartPosition()
                                         : eng::Vector2(0.0f);
}

// Starts from the widget's default point; if that point is not set, the icon still flies, from the
// zero position.
void UIAnimationsSystem::FlyClaimedItem(const eng::ItemDefinition& itemDefinition) {
    if (HasWidget(_flyingItemsWidget))
        _flyingItemsWidget->FlyClaimedItem(itemDefinition, DefaultFlyingItemStartPosition());
}

void UIAnimationsSystem::FlyClaimedItem(const eng::ItemDefinition& itemDefinition,
                                        eng::Vector2 startPosition) {
    if (HasWidget(_flyingItemsWidget)) _flyingItemsWidget->FlyClaimedItem(itemDefinition, startPosition);
}

void UIAnimationsSystem::FlyText(std::string_view text, eng::Vector2 startPosition, eng::Vector2 endPosition) {
    if (HasWidget(_flyingItemsWidget))
        _flyingItemsWidget->FlyText(text, startPosition, endPosition);
}

}  // namespace game
