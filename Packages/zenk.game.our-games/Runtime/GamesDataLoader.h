#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "engine/routine/Routine.h"

namespace zenk::game::our_games {

class GamesDataContainer;

// Keeps the our-games catalog and its pictures in the data folder's "OurGames" folder and fetches them
// again only when the server's version changes.
class GamesDataLoader {
public:
    static constexpr const char* FOLDER_NAME = "OurGames";
    static constexpr const char* VERSION_FILE_NAME = "version.txt";
    static constexpr const char* CATALOG_FILE_NAME = "catalog.txt";
    using TextRequest =
        std::function<void(const std::string& url, std::function<void(bool, const std::string&)> onFinished)>;

    GamesDataLoader();
    ~GamesDataLoader();

    void Init(GamesDataContainer* catalog, bool checkingRewardTaskProgress, std::string rootUrl,
              core::IGameLogger* logger, std::string tag);
    eng::Routine PostStartGameEnumerator(std::function<void()> checkingRewardTaskProgressAction);

    bool IsReady() const { return _isReady; }
    int Version() const { return _version; }
    int RemoteVersion() const { return _remoteVersion; }

    // A text download with one more try over https when the first fails; the answer comes on the main thread.
    void GetTxtRequest(const std::string& url, std::function<void(bool, const std::string&)> onFinished);
    void SetTextRequest(TextRequest request) { _textRequest = std::move(request); }
    // Answers still on their way are dropped.
    void Forget();

private:
    void Log(const std::string& message) const;

    GamesDataContainer* _catalog = nullptr;
    bool _checkingRewardTaskProgress = false;
    std::string _rootUrl;
    core::IGameLogger* _logger = nullptr;
    std::string _tag;
    int _version = -1;
    int _remoteVersion = -1;
    bool _isReady = false;
    bool _isPostStartInProgress = false;
    TextRequest _textRequest;
    std::shared_ptr<bool> _alive;
};

}  // namespace zenk::game::our_games
