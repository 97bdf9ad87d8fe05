#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"

#include "engine/core/Log.h"

namespace zenk::game::remote_configuration {

void RemoteConfiguration::PostStartGame() {}

void RemoteConfiguration::Init(zenk::game::core::IGameLogger* logger,
                               zenk::game::network::ITextDownloader* downloader,
                               zenk::game::core::INetworkChecker* networkChecker) {
    eng::Log::Info("RemoteConfiguration is a placeholder");
}

}  // namespace zenk::game::remote_configuration
