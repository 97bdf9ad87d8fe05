/*
 * Offers the catalog's games and follows each install reward from finished to collected. Init
 * builds the catalog, PostStartGame starts the loader's run, and its ready action leads to the
 * status query, whose answer ends in OnStatusAnswer. A name enters the ready list from that answer
 * and moves to the collected list in SetRewardCollected; both lists are saved and loaded with the
 * game. Names are stored there without spaces, so lookups go through CorrectGameName first.
 */
#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlOpener.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolderService.h"

namespace zenk::game::our_games {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives a view into the caller's text, which must outlive it; a text of blanks alone gives an
// empty view. For " ab " the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 =
// 2.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Undone by SplitAtCommas, because names taken from the server's answer were split at commas and
// contain none.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) text += ',';
        text += names[i];
    }
    return text;
}

}  // namespace

OurGamesManager::OurGamesManager() = default;

OurGamesManager::~OurGamesManager() {
    if (_instance == this) _instance = nullptr;
}

void OurGamesManager::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_gameName", _gameName);
    visitor.Field("_rootUrl", _rootUrl);
    visitor.Field("_mainUrlPart", _mainUrlPart);
}

void OurGamesManager::Awake() {
    if (!_instance) _instance = this;
    // A non-empty variable wins over the field's value. This has to happen before Init, which
    // passes _rootUrl on to the loader.
    if (const char* url = std::getenv("UNDERSEA_OUR_GAMES_URL"); url && *url) _rootUrl = url;
    if (const char* url = std::getenv("UNDERSEA_REWARD_TASKS_URL"); url && *url) _mainUrlPart = url;
    // A data folder that is already set is kept.
    if (const auto* folder = GetWorld().FindService<eng::DataFolderService>(); folder && _dataFolder.empty())
        _dataFolder = folder->root;
}

void OurGamesManager::Update(float) {
    // Answers of the loader's own downloads (the status query) come in here once the run has ended.
    _gamesDataLoader.Poll();
}

void OurGamesManager::Log(const std::string& message) const {
    if (_logger) _logger->Log(std::string("[") + TAG + "]. " + message);
}

// May be called before or after Init, which leaves the loader's replacement request in place.
void OurGamesManager::SetTextRequest(TextRequest request) {
    _gamesDataLoader.SetTextRequest(std::move(request));
}

void OurGamesManager::Init(core::IGameLogger* logger, bool checkingRewardTaskProgress,
                           core::IUserSystem* userSystem) {
    _logger = logger;
    _checkingRewardTaskProgress = checkingRewardTaskProgress;
    _userSystem = userSystem;
    // The loader keeps a plain pointer to this container, so the container is made first. On a
    // repeated Init the old one dies here, and the loader is given the new one straight away.
    _gamesDataContainer = std::make_unique<GamesDataContainer>(_gameName, logger);
    _gamesDataLoader.Init(_gamesDataContainer.get(), checkingRewardTaskProgress, _rootUrl, logger, TAG,
                          zenk::game::network::NetworkSystem::Instance(), _dataFolder);
    // Only reported: the start goes on, and the status query later stops for want of a user id.
    if (_checkingRewardTaskProgress && !_userSystem)
        eng::Log::Error("checkingRewardTaskProgress is enabled, but _userSystem is null");
    if (_rootUrl.empty())
        Log("No catalog address is set (UNDERSEA_OUR_GAMES_URL): no games are listed");
    else if (_checkingRewardTaskProgress && _mainUrlPart.empty())
        Log("No reward server is set (UNDERSEA_REWARD_TASKS_URL): no install tasks are offered");
}

void OurGamesManager::PostStartGame() {
    // Does nothing before Init or without a catalog address.
    if (_rootUrl.empty() || !_gamesDataContainer) return;
    StartRoutine(_gamesDataLoader.PostStartGameEnumerator([this] { CheckingRewardTasksProgress(); }));
}

void OurGamesManager::AllowRewardTaskStatusQuery() {
    _isStatusQueryAllowed = true;
    // With no query waiting, the permission is just remembered for the next one. A waiting query
    // has its flag cleared first, so it is sent once.
    if (!_isStatusQueryPending) return;
    _isStatusQueryPending = false;
    CheckingRewardTasksProgress();
}

const std::vector<GameData>& OurGamesManager::Games() const {
    // Lets the method return a reference even before Init has made a container.
    static const std::vector<GameData> none;
    return _gamesDataContainer ? _gamesDataContainer->Games : none;
}

std::string OurGamesManager::GetStatusUrl() const {
    if (_mainUrlPart.empty()) return {};
    // Both "host/api" and "host/api/" give "host/api/" followed by the file name.
    return _mainUrlPart + (_mainUrlPart.back() == '/' ? "" : "/") + StatusFileName;
}

// Removes spaces and nothing else: "My Game" becomes "MyGame", while letter case and other
// characters still count in comparisons.
std::string OurGamesManager::CorrectGameName(std::string_view name) {
    std::string corrected;
    corrected.reserve(name.size());
    for (char c : name)
        if (c != ' ') corrected += c;
    return corrected;
}

// Each condition ends the query quietly or with a log line: no server, no permission yet, no user
// id, an address that is not allowed. Permission is checked before the user id is even read.
void OurGamesManager::CheckingRewardTasksProgress() {
    if (_mainUrlPart.empty()) return;
    if (!_isStatusQueryAllowed) {
        // The user id leaves the device only once the player has accepted the privacy policy.
        _isStatusQueryPending = true;
        Log("The reward task status waits for the privacy policy");
        return;
    }
    std::string userId;
    if (!_userSystem || !_userSystem->TryGetUserId(userId) || userId.empty()) {
        Log("Not user id");
        return;
    }
    // Encoded so that characters such as "&" in the id cannot start another query parameter.
    const std::string url = GetStatusUrl() + "?user_id=" + eng::net::PercentEncode(userId);
    if (!eng::net::IsAllowedRequestUrl(url)) {
        // Logs the address without its query, which keeps the user id out of the log.
        Log("Refused reward server address: only https is allowed: " +
            eng::net::CutForLog(GetStatusUrl(), 200));
        return;
    }
    _gamesDataLoader.GetTxtRequest(
        url, [this](bool isSuccess, const std::string& text) { OnStatusAnswer(isSuccess, text); });
}

// For "My Game, Other" the parts are "My Game" and " Other", which become "MyGame" and "Other".
// Each must match a catalog game to be taken; an unknown name is logged and skipped without
// affecting the rest.
void OurGamesManager::OnStatusAnswer(bool isSuccess, const std::string& text) {
    Log(fmt::format("GetStatusRoutine. isSuccess: {}. Result data: {}", isSuccess ? "True" : "False",
                    eng::net::CutForLog(text, 512)));
    // A failed request neither counts as an answer nor raises the event.
    if (!isSuccess) return;
    // Splitting an empty text would give one empty name and a misleading log line. An empty answer
    // is still an answer, so the count and the event below follow.
    if (!text.empty()) {
        for (const std::string& part : SplitAtCommas(text)) {
            const std::string name = CorrectGameName(Trimmed(part));
            if (!FindByCorrectedName(name)) {
                Log("Wrong game name: " + eng::net::CutForLog(name, 100) +
                    ". gameString: " + eng::net::CutForLog(part, 100));
                continue;
            }
            // The server may name the same game in several answers. Checking both lists prevents
            // duplicates and keeps a collected reward from being offered again.
            if (!Contains(_readyToCollectRewardGameNames, name) && !Contains(_collectedRewardGameNames, name))
                _readyToCollectRewardGameNames.push_back(name);
        }
    }
    // Raised before the event so that listeners already see the new count.
    ++_statusAnswers;
    CheckRewardTaskStatusCompletedEvent.Raise();
}

// The name must already be corrected. The pointer leads into the catalog's list and is no longer
// valid once a new catalog is loaded.
const GameData* OurGamesManager::FindByCorrectedName(std::string_view correctedName) const {
    for (const GameData& game : Games())
        if (CorrectGameName(game.GameName) == correctedName) return &game;
    return nullptr;
}

void OurGamesManager::GetGameRewardTaskStatus(std::string_view gameName, std::string_view platform,
                                              RewardTaskStatus& status, const GameData*& gameData) const {
    const bool hasUser = _userSystem && _userSystem->HasUserId();
    const std::string name = CorrectGameName(gameName);
    gameData = FindByCorrectedName(name);
    // Set before the early returns so that both outputs are always written. A known game can come
    // back with NotSupported and a non-null gameData.
    status = RewardTaskStatus::NotSupported;
    if (!gameData) {
        Log("Game '" + std::string(gameName) + "' is not exist");
        return;
    }
    // Without a reward server no task can ever finish, so none is offered.
    if (!hasUser || _mainUrlPart.empty() || !Contains(gameData->RewardTaskAvailablePlatfors, platform))
        return;
    // The ready list is asked first, so a name found in both lists reads as ReadyToCollect.
    if (Contains(_readyToCollectRewardGameNames, name))
        status = RewardTaskStatus::ReadyToCollect;
    else if (Contains(_collectedRewardGameNames, name))
        status = RewardTaskStatus::Collected;
    else
        status = RewardTaskStatus::TaskNotStarted;
}

bool OurGamesManager::HasNotCompletedTasks(std::string_view platformName) const {
    for (const GameData& game : Games()) {
        RewardTaskStatus status = RewardTaskStatus::NotSupported;
        const GameData* found = nullptr;
        const std::string name = CorrectGameName(game.GameName);
        // The name is corrected a second time inside, which changes nothing since its spaces are
        // already gone.
        GetGameRewardTaskStatus(name, platformName, status, found);
        // A finished task whose reward has not been collected still counts as not completed.
        if (status != RewardTaskStatus::NotSupported && !Contains(_collectedRewardGameNames, name))
            return true;
    }
    return false;
}

bool OurGamesManager::CanCollectReward(std::string_view gameName) const {
    // Looks at the ready list alone, so it can answer from a loaded save before the catalog is
    // there.
    return Contains(_readyToCollectRewardGameNames, CorrectGameName(gameName));
}

void OurGamesManager::SetRewardCollected(std::string_view gameName) {
    const std::string name = CorrectGameName(gameName);
    const auto ready =
        std::find(_readyToCollectRewardGameNames.begin(), _readyToCollectRewardGameNames.end(), name);
    // A second call for the same game ends here, so one finished task cannot be collected twice.
    if (ready == _readyToCollectRewardGameNames.end()) {
        Log("Game name '" + name + "' is not ready to collect reward");
        return;
    }
    _readyToCollectRewardGameNames.erase(ready);
    _collectedRewardGameNames.push_back(name);
}

void OurGamesManager::OpenLink(std::string_view gameName) {
    for (const GameData& game : Games()) {
        // Compares the exact catalog name, spaces included: "MyGame" does not open "My Game".
        if (game.GameName != gameName) continue;
        // This game's own name goes into the link as the referrer. The link is built on
        // AndroidUrl, which is not empty for any game the catalog kept.
        const std::string url = game.GetUrl(_gameName);
        Log("OpenOurGameLink: '" + game.GameName + "'. URL: '" + eng::net::CutForLog(url, 300) + "'");
        eng::net::UrlOpener::Open(url);
        return;
    }
    Log("Wrong gama name: '" + std::string(gameName) + "'");
}

dj::SaveMap OurGamesManager::SaveToDictionary() const {
    dj::SaveMap map;
    // The defaults here match those in LoadFromDictionary, so a key that is absent reads back as
    // the same value.
    DE::SetBool(map, "Reported", _isReported, false);
    DE::SetString(map, "ReportedId", _reportedUserId, "");
    DE::SetString(map, "ReadyToCollect", Joined(_readyToCollectRewardGameNames), "");
    DE::SetString(map, "Collected", Joined(_collectedRewardGameNames), "");
    return map;
}

void OurGamesManager::LoadFromDictionary(const dj::SaveMap* map) {
    // Cleared first because the lists below are assigned only when their text is not empty;
    // otherwise names from before the load would remain.
    _readyToCollectRewardGameNames.clear();
    _collectedRewardGameNames.clear();
    _isReported = DE::GetBool(map, "Reported", false);
    _reportedUserId = DE::GetString(map, "ReportedId", "");
    // An empty text must leave the list empty, whereas SplitAtCommas would turn it into one empty
    // name.
    if (const std::string ready = DE::GetString(map, "ReadyToCollect", ""); !ready.empty())
        _readyToCollectRewardGameNames = SplitAtCommas(ready);
    if (const std::string collected = DE::GetString(map, "Collected", ""); !collected.empty())
        _collectedRewardGameNames = SplitAtCommas(collected);
}

}  // namespace zenk::game::our_games
