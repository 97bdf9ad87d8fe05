#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

// Every component type the game's content files may name.
void RegisterComponents(eng::ComponentRegistry& registry);

}  // namespace game
