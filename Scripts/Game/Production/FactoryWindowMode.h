/*
 * Two explicitly numbered modes: one factory, or all of them.
 */
#pragma once

namespace game {

enum class FactoryWindowMode {
    SingleFactory = 0,
    AllFactories = 1,
};

}  // namespace game
