/*
 * Translates a localization key and hands the text to the widget that builds the toast; Init has
 * to run first for toasts to have sound, as it gives the widget its audio system.
 */
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"

#include <string>

#include "Scripts/Game.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesWidget.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"

namespace game {

void ShortMessagesSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_shortMessagesWidget", _shortMessagesWidget);
}

void ShortMessagesSystem::Init(Game& game) {
    if (!_shortMessagesWidget) {
        eng::Log::Error("ShortMessagesSystem. Init. The short messages widget is not set");
        return;
    }
    _shortMessagesWidget->SetAudioSystem(game.GetAudioSystem());
}

void ShortMessagesSystem::ShowMessage(std::string_view messageLocalizationKey) {
    // Translating on each call means the widget gets finished text and needs no link to the
    // language.
    std::string text = GetWorld().Service<eng::Localization>().Translate(messageLocalizationKey);
    // Logged with the key, then carried on, so the gap can be traced.
    if (text.empty()) eng::Log::Error("No localization for key: " + std::string(messageLocalizationKey));
    if (!_shortMessagesWidget) {
        eng::Log::Error("ShortMessagesSystem. ShowMessage. The short messages widget is not set");
        return;
    }
    _shortMessagesWidget->ShowMessage(text);
}

}  // namespace game
