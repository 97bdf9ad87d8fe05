#pragma once

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.network/Runtime/ITextDownloader.h"
#include "engine/scene/Component.h"

namespace zenk::game::remote_configuration {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class RemoteConfiguration : public eng::Component {
    ENG_COMPONENT("RemoteConfiguration")

public:
    void PostStartGame();

    void Init(zenk::game::core::IGameLogger* logger, zenk::game::network::ITextDownloader* downloader,
              zenk::game::core::INetworkChecker* networkChecker);
};

}  // namespace zenk::game::remote_configuration
