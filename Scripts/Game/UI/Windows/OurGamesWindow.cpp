/*
 * Shows one view per game in the manager's list, making more views from the first one when there
 * are too few. Refresh does all the drawing and can be repeated: it runs on showing and whenever a
 * reward status check completes, reusing the views made before. A click on a view's collect button
 * comes back through the callback given in Init to CollectReward, which checks the claim with the
 * manager before paying keys.
 */
#include "Scripts/Game/UI/Windows/OurGamesWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "Scripts/Game/UI/Windows/OurGameView.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

using zenk::game::our_games::GameData;
using zenk::game::our_games::RewardTaskStatus;

void OurGamesWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_gameViews", _gameViews);
    visitor.Field("_gameViewSpacing", _gameViewSpacing);
    visitor.Field("_gameViewsContent", _gameViewsContent);
    visitor.Field("_gameViewsArea", _gameViewsArea);
}

void OurGamesWindow::OnInit(Game& game) {
    _analyticsSystem = game.GetAnalyticsSystem();
    _localizationSystem = game.GetLocalizationSystem();
    _nativeSystem = game.GetNativeSystem();
    _ourGamesManager = game.GetOurGamesManager();
    _player = game.GetPlayer();
    _uiSystem = game.GetUI();
    // Empty slots are removed first because the loop below and Refresh use the pointers without
    // checking them.
    std::erase(_gameViews, nullptr);
    for (OurGameView* view : _gameViews)
        view->Init(game, [this](const std::string& name) { CollectReward(name); });
}

void OurGamesWindow::OnShow() {
    Refresh();
}

void OurGamesWindow::OnSubscribe() {
    // An answer of the reward server that comes while the list is open shows at once.
    if (_ourGamesManager)
        _statusHandle = _ourGamesManager->CheckRewardTaskStatusCompletedEvent.Add([this] { Refresh(); });
}

// The handler captures this window, so it is removed by its stored handle when the window stops
// listening.
void OurGamesWindow::OnUnsubscribe() {
    if (_ourGamesManager) _ourGamesManager->CheckRewardTaskStatusCompletedEvent.Remove(&_statusHandle);
}

// Needs at least one view, because the first one is the template for the rest. Views are added but
// not deleted, so a shorter list later only hides the surplus.
void OurGamesWindow::Refresh() {
    if (!_ourGamesManager || _gameViews.empty()) return;
    const std::vector<GameData>& games = _ourGamesManager->Games();
    const std::string platform = _nativeSystem ? _nativeSystem->OurGamesPlatformName() : "None";
    const std::string language = _localizationSystem ? _localizationSystem->CurrentLanguageCode() : "";
    // Refers to the view object itself and not to its slot in the vector, so it stays valid when
    // push_back below reallocates.
    OurGameView& first = *_gameViews.front();
    while (_gameViews.size() < games.size()) {
        OurGameView* copy = MakeViewFromTemplate(first, first.Object().Parent());
        // Leaving the loop matters here, since the vector would not grow and the condition would
        // hold forever. The games beyond the last view are then not shown.
        if (!copy) break;
        // The size before the push is the new view's index: the first copy gets 1 and, with a
        // spacing of 470, lies 470 to the right of the template.
        const std::size_t index = _gameViews.size();
        copy->Object().SetName(fmt::format("{}{}", first.Object().Name(), index));
        eng::RectTransform* from = first.Object().GetComponent<eng::RectTransform>();
        eng::RectTransform* to = copy->Object().GetComponent<eng::RectTransform>();
        if (from && to)
            to->SetAnchoredPosition(from->AnchoredPosition() + _gameViewSpacing * static_cast<float>(index));
        if (_game) copy->Init(*_game, [this](const std::string& name) { CollectReward(name); });
        _gameViews.push_back(copy);
    }
    // The list is as wide as the entries it shows, so that it scrolls when they do not fit.
    if (_gameViewsContent) {
        // At least one entry is counted, so that an empty list does not subtract a spacing from
        // the width.
        const float count = static_cast<float>(std::max<std::size_t>(games.size(), 1));
        eng::RectTransform* from = first.Object().GetComponent<eng::RectTransform>();
        const float width = from ? from->SizeDelta().x : 0.0f;
        // With three games, a spacing of 470 and a view 400 wide, this gives 470 * 2 + 400 + 60 =
        // 1400.
        const float listWidth = _gameViewSpacing.x * (count - 1.0f) + width + 60.0f;
        _gameViewsContent->SetSizeDelta({listWidth, _gameViewsContent->SizeDelta().y});
        const float areaWidth = _gameViewsArea ? _gameViewsArea->SizeDelta().x : listWidth;
        // Half the overflow moves a wide list right until its left edge meets the area's: 1400 in
        // an area of 1000 gives 200. A list of 800 would give -100, which is raised to 0 and
        // leaves it centred.
        _gameViewsContent->SetAnchoredPosition({std::max(0.0f, (listWidth - areaWidth) * 0.5f), 0.0f});
    }
    for (std::size_t i = 0; i < _gameViews.size(); ++i) {
        OurGameView& view = *_gameViews[i];
        view.Object().SetActive(i < games.size());
        if (i >= games.size()) continue;
        const GameData& game = games[i];
        view.SetContent(game);
        // Starting from NotSupported means that a lookup that leaves status untouched keeps the
        // task part hidden, as SetContent left it.
        RewardTaskStatus status = RewardTaskStatus::NotSupported;
        const GameData* found = nullptr;
        _ourGamesManager->GetGameRewardTaskStatus(game.GameName, platform, status, found);
        if (status != RewardTaskStatus::NotSupported)
            view.SetTaskContent(status, TaskRewardKeysAmount, GetTaskDescription(game, language));
    }
}

// Tries the requested language, then the default "en", and logs an error before returning an empty
// text when neither is present.
std::string OurGamesWindow::GetTaskDescription(const GameData& game, const std::string& language) {
    if (auto found = game.RewardTaskLocalizations.find(language); found != game.RewardTaskLocalizations.end())
        return found->second;
    if (auto found = game.RewardTaskLocalizations.find(DefaultLocalizationCode);
        found != game.RewardTaskLocalizations.end())
        return found->second;
    eng::Log::Error("No task localized description for game '" + game.GameName + "'");
    return "";
}

// The manager is asked before anything is paid, so a refused or unknown claim changes nothing but
// the log. After the keys are added the reward is marked collected, and only then do the
// congratulation and the analytics event follow.
void OurGamesWindow::CollectReward(const std::string& name) {
    if (!_ourGamesManager || !_ourGamesManager->CanCollectReward(name)) {
        eng::Log::Error("Can't collect reward for game '" + name + "'");
        return;
    }
    if (_player) _player->AddKeys(TaskRewardKeysAmount);
    _ourGamesManager->SetRewardCollected(name);
    if (_uiSystem) _uiSystem->ShowFakeKeysRewardCongrats(TaskRewardKeysAmount);
    if (_analyticsSystem) _analyticsSystem->GettingKeyAnalyticsEvent("OurGames Task");
}

}  // namespace game
