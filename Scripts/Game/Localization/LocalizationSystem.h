#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class LocalizationSystem : public eng::Component {
    ENG_COMPONENT("LocalizationSystem")
    std::string _currentLanguage = "en";

public:
    void Init();

    void SetCurrentLanguage(const std::string& languageCode);
    const std::string& CurrentLanguage() const { return _currentLanguage; }
};

}  // namespace game
