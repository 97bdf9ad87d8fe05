/*
 * Passes messages on to eng::Log, adding the scene path when an error names its object.
 */
#include "Packages/zenk.game.core/Runtime/EngineLogger.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace zenk::game::core {

void EngineLogger::Log(std::string_view message) {
    eng::Log::Info(message);
}

void EngineLogger::LogError(std::string_view message) {
    eng::Log::Error(message);
}

void EngineLogger::LogError(const eng::SceneObject* caller, std::string_view message) {
    // Path() needs an object, so an error without a caller goes out bare.
    if (!caller) return eng::Log::Error(message);
    eng::Log::Error(fmt::format("{} (at {})", message, caller->Path()));
}

}  // namespace zenk::game::core
