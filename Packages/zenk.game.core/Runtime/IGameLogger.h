#pragma once

#include <string_view>

namespace eng {
class SceneObject;
}

namespace zenk::game::core {

// How the shared packages log, so that each package works in any game.
class IGameLogger {
public:
    virtual ~IGameLogger() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    // The caller is the scene object the line is about.
    virtual void LogError(const eng::SceneObject* caller, std::string_view message) = 0;
};

}  // namespace zenk::game::core
