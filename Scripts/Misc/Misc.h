#pragma once

#include <string>

namespace game::Misc {

// Timer text: seconds alone below a minute, then m:ss, then h:mm:ss.
std::string SecondsToStringShortFull(int seconds);
// As above, but from an hour on only h:mm.
std::string SecondsToStringShort(int seconds);

}  // namespace game::Misc
