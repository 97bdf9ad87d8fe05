#pragma once

#include "app/GameSession.h"

namespace app {

// What RunDesktop answers when no window or GL 3.3 context can be had (no display, no GL driver).
inline constexpr int kNoWindowExitCode = 3;

// Boots the game and runs it in a window until the player closes it. 0 after a normal close, 1 when the game
// does not boot, 2 when an automation variable does not read, kNoWindowExitCode without a window.
int RunDesktop(const SessionOptions& options);

}  // namespace app
