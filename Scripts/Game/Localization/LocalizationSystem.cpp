#include "Scripts/Game/Localization/LocalizationSystem.h"

#include "engine/core/Log.h"

namespace game {

void LocalizationSystem::Init() {
    eng::Log::Info("LocalizationSystem is a placeholder");
}

void LocalizationSystem::SetCurrentLanguage(const std::string& languageCode) {
    _currentLanguage = languageCode;
}

}  // namespace game
