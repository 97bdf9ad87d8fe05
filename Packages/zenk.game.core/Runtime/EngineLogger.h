#pragma once

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"

namespace zenk::game::core {

// Forwards the packages' lines to the engine's log; holds no state.
class EngineLogger final : public IGameLogger {
public:
    void Log(std::string_view message) override;
    void LogError(std::string_view message) override;
    void LogError(const eng::SceneObject* caller, std::string_view message) override;
};

}  // namespace zenk::game::core
