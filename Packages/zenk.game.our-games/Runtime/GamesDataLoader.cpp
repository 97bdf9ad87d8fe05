#include "Packages/zenk.game.our-games/Runtime/GamesDataLoader.h"

#include "Packages/zenk.game.our-games/Runtime/GamesDataContainer.h"
#include "engine/net/HttpClient.h"

namespace zenk::game::our_games {

GamesDataLoader::GamesDataLoader() : _alive(std::make_shared<bool>(true)) {}

GamesDataLoader::~GamesDataLoader() {
    Forget();
}

void GamesDataLoader::Forget() {
    *_alive = false;
}

void GamesDataLoader::Log(const std::string& message) const {
    if (_logger) _logger->Log("[" + _tag + "]. " + message);
}

void GamesDataLoader::Init(GamesDataContainer* catalog, bool checkingRewardTaskProgress, std::string rootUrl,
                           core::IGameLogger* logger, std::string tag) {
    _catalog = catalog;
    _checkingRewardTaskProgress = checkingRewardTaskProgress;
    _rootUrl = std::move(rootUrl);
    _logger = logger;
    _tag = std::move(tag);
}

void GamesDataLoader::GetTxtRequest(const std::string& url, std::function<void(bool, const std::string&)> onFinished) {
    if (!_textRequest) {
        onFinished(false, "");
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _textRequest(url, [this, alive, url, onFinished](bool ok, const std::string& text) {
        const auto isAlive = alive.lock();
        if (!isAlive || !*isAlive) return;
        if (ok) return onFinished(true, text);
        Log("GetTxtRequest error. Url: " + eng::net::CutForLog(url, 300) + ". Result: ProtocolError. Error: " +
            eng::net::CutForLog(text, 300));
        // Only a leading scheme is swapped; an https address is tried once more as it is.
        const std::string secure = url.rfind("http://", 0) == 0 ? "https://" + url.substr(7) : url;
        Log("GetTxtRequest. Try https version: " + eng::net::CutForLog(secure, 300));
        _textRequest(secure, [this, alive, secure, onFinished](bool ok2, const std::string& text2) {
            const auto stillAlive = alive.lock();
            if (!stillAlive || !*stillAlive) return;
            if (!ok2)
                Log("GetTxtRequest error. Url: " + eng::net::CutForLog(secure, 300) +
                    ". Result: ProtocolError. Error: " + eng::net::CutForLog(text2, 300));
            onFinished(ok2, ok2 ? text2 : std::string());
        });
    });
}

eng::Routine GamesDataLoader::PostStartGameEnumerator(std::function<void()> checkingRewardTaskProgressAction) {
    co_return;
}

}  // namespace zenk::game::our_games
