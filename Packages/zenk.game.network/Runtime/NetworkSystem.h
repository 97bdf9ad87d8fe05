#pragma once

#include <memory>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.network/Runtime/ITextDownloader.h"
#include "engine/scene/Component.h"

namespace zenk::game::network {

// Not built yet: reports no connection and hands out no downloader, so every network feature stays off.
class NetworkSystem : public eng::Component, public core::INetworkChecker {
    ENG_COMPONENT("NetworkSystem")

public:
    bool IsInternetAvailable() const override { return false; }
    std::unique_ptr<ITextDownloader> CreateTextDownloader(core::IGameLogger* logger) const { return nullptr; }

protected:
    void Awake() override;
};

}  // namespace zenk::game::network
