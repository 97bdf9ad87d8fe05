#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/IUserSystem.h"
#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Packages/zenk.game.our-games/Runtime/GameData.h"
#include "Packages/zenk.game.our-games/Runtime/GamesDataContainer.h"
#include "Packages/zenk.game.our-games/Runtime/GamesDataLoader.h"
#include "Packages/zenk.game.our-games/Runtime/RewardTaskStatus.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace zenk::game::our_games {

// The maker's other games with their pictures, and the install tasks whose keys this player may collect.
// Settings from the environment (no address is built in): UNDERSEA_OUR_GAMES_URL, the catalog's root, and
// UNDERSEA_REWARD_TASKS_URL, the reward server's address that "tasks_status.php" follows. The reward server
// is asked only once the game allows it (after the privacy policy is accepted).
class OurGamesManager : public eng::Component {
    ENG_COMPONENT("OurGamesManager")
    std::string _rootUrl;
    std::string _mainUrlPart;
    std::string _gameName;
    std::vector<std::string> _readyToCollectRewardGameNames;
    std::vector<std::string> _collectedRewardGameNames;
    std::unique_ptr<GamesDataContainer> _gamesDataContainer;
    GamesDataLoader _gamesDataLoader;
    core::IGameLogger* _logger = nullptr;
    core::IUserSystem* _userSystem = nullptr;
    bool _checkingRewardTaskProgress = false;
    bool _isReported = false;
    std::string _reportedUserId;

public:
    static constexpr const char* TAG = "OurGamesManager";
    static constexpr const char* StatusFileName = "tasks_status.php";
    // The answer (success, text) comes on the main thread.
    using TextRequest =
        std::function<void(const std::string& url, std::function<void(bool, const std::string&)> onFinished)>;

    OurGamesManager();
    ~OurGamesManager() override;
    static OurGamesManager* Instance() { return _instance; }

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(core::IGameLogger* logger, bool checkingRewardTaskProgress, core::IUserSystem* userSystem);
    void PostStartGame();
    // The status query waits for this; one that came due before runs now.
    void AllowRewardTaskStatusQuery();

    bool IsReady() const { return _gamesDataLoader.IsReady(); }
    const std::vector<GameData>& Games() const;
    const std::vector<std::string>& ReadyToCollectRewardGameNames() const {
        return _readyToCollectRewardGameNames;
    }
    const std::vector<std::string>& CollectedRewardGameNames() const { return _collectedRewardGameNames; }

    void GetGameRewardTaskStatus(std::string_view gameName, std::string_view platform,
                                 RewardTaskStatus& status, const GameData*& gameData) const;
    bool HasNotCompletedTasks(std::string_view platformName) const;
    bool CanCollectReward(std::string_view gameName) const;
    void SetRewardCollected(std::string_view gameName);
    void OpenLink(std::string_view gameName);

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    eng::Event<> CheckRewardTaskStatusCompletedEvent;
    // How many answers of the reward server raised the event so far in this run.
    int StatusAnswers() const { return _statusAnswers; }

    // Settings; the game takes them from the environment at Awake, tests set them directly.
    void SetRootUrl(std::string url) { _rootUrl = std::move(url); }
    void SetMainUrlPart(std::string url) { _mainUrlPart = std::move(url); }
    void SetGameName(std::string name) { _gameName = std::move(name); }
    std::string GetStatusUrl() const;
    // Replaces the web request of the status query (answered at once); for tests.
    void SetTextRequest(TextRequest request);
    GamesDataLoader& Loader() { return _gamesDataLoader; }
    GamesDataContainer* Container() const { return _gamesDataContainer.get(); }
    // The query the loader runs once the catalog is ready.
    void CheckingRewardTasksProgress();

    static std::string CorrectGameName(std::string_view name);

    // Where the cache lives; the game takes the world's data folder.
    void SetDataFolder(std::filesystem::path folder) { _dataFolder = std::move(folder); }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void Log(const std::string& message) const;
    void OnStatusAnswer(bool isSuccess, const std::string& text);
    const GameData* FindByCorrectedName(std::string_view correctedName) const;

    static inline OurGamesManager* _instance = nullptr;
    std::filesystem::path _dataFolder;
    bool _isStatusQueryAllowed = false;
    bool _isStatusQueryPending = false;
    int _statusAnswers = 0;
};

}  // namespace zenk::game::our_games
