/*
 * Logs the type name on the first showing of each instance, then stays silent.
 */
#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

#include "engine/core/Log.h"

namespace game {

void PlaceholderWindow::OnShow() {
    if (_saidNotBuilt) return;
    _saidNotBuilt = true;
    eng::Log::Info(std::string(TypeName()) + " is not built yet");
}

}  // namespace game
