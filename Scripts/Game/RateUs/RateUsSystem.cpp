/*
 * Decides when to show the rating window and where a given rating goes. A gameplay switch may open
 * the window; Rate then validates the input and either opens the store page or posts a review form
 * from a worker thread. The rated flag is saved and blocks both steps once set, whereas the shown
 * flag lives for the current run. Init must run before either step, since the player, windows and
 * native system come from it.
 */
#include "Scripts/Game/RateUs/RateUsSystem.h"

#include <thread>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "Scripts/Consts.h"
#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Windows/RateUsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlOpener.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace game {

namespace {

using zenk::game::dictionary_json::DictionaryExtensions;

// At most maxBytes of UTF-8, never ending inside a character.
std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte dropped. If it is a continuation byte (10xxxxxx), the cut falls
    // inside a character and moves back to that character's start. Cutting "abcé", 5 bytes, to 4
    // lands on the second byte of é, steps back to 3 and returns "abc".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

void RateUsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_addReviewUrl", _addReviewUrl);
}

void RateUsSystem::Init(Game& game) {
    _game = &game;
    _gameplaySwitchingSystem = game.GetGameplaySwitchingSystem();
    _nativeSystem = game.GetNativeSystem();
    _player = game.GetPlayer();
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    if (_gameplaySwitchingSystem)
        _gameplaySwitchingSystem->GameplaySwitchedEvent2.Add(this, &RateUsSystem::OnGameplaySwitched);
}

void RateUsSystem::OnGameplaySwitched(GameplayType previous, GameplayType next) {
    // Level 4 passes and level 5 does not; without a player the window is not offered.
    if (_isRated || _isShownAtCurrentSession || !_player || _player->Level() % 2 != 0) return;
    if (previous != GameplayType::Room || next != GameplayType::OverWater) return;
    // Set before the window is looked up, so the one request of this run is spent even if there is
    // no window to show.
    _isShownAtCurrentSession = true;
    if (_windowsSystem && _windowsSystem->GetRateUsWindow()) _windowsSystem->GetRateUsWindow()->Show();
}

void RateUsSystem::Rate(int rating, const std::string& review) {
    if (_isRated) return;
    if (!_nativeSystem || !_nativeSystem->IsRateAllowed()) {
        eng::Log::Error("Rating not allowed");
        return;
    }
    eng::Log::Info(fmt::format("The user set the rating: {}", rating));
    // This check must precede the store test, which has no upper limit and would accept a 9.
    if (rating < 1 || rating > 5) {
        eng::Log::Error(fmt::format("Wrong rating: {}", rating));
        return;
    }
    if (CanSendToStore(rating)) {
        eng::net::UrlOpener::Open(Consts::GetGameStoreUrl());
        // Opening the page counts as rated; nothing is read back from the store.
        _isRated = true;
        return;
    }
    // Returns with the rated flag still unset, so the player can try again with some text.
    if (review.empty()) {
        eng::Log::Error("Review is empty");
        return;
    }
    // Set before sending and not touched by the answer, so a second call cannot post the review
    // twice.
    _isRated = true;
    SendReview(rating, review);
}

std::vector<std::pair<std::string, std::string>> RateUsSystem::ReviewForm(int rating, const std::string& review) {
    return {{"game", std::string(GameId)}, {"rating", std::to_string(rating)},
            {"review", CutUtf8(review, MaxReviewBytes)}};
}

void RateUsSystem::SendReview(int rating, const std::string& review) {
    auto* network = zenk::game::network::NetworkSystem::Instance();
    // Checked before the thread is created, because the HTTP settings and the answer queue both
    // come from the network system.
    if (!network) {
        eng::Log::Error("Failed to submit review: no network system");
        return;
    }
    // One attempt on a worker; the answer comes back on the main thread. The review itself is never logged.
    std::thread([client = eng::net::HttpClient(network->HttpSettings()), answers = network->Answers(),
                 url = _addReviewUrl, form = ReviewForm(rating, review)] {
        // Blocks the worker, not the game. The client, address and form were captured by value, so
        // the detached thread does not touch this system, which may be gone by then.
        eng::net::HttpResponse response = client.PostForm(url, form);
        // Either outcome is just logged, with the text cut to 512; no state of this system depends
        // on it.
        answers->Post([response = std::move(response)] {
            if (response.ok)
                eng::Log::Info("Review submitted successfully: " + eng::net::CutForLog(response.body, 512));
            else
                eng::Log::Error("Failed to submit review: " + eng::net::CutForLog(response.error, 512));
        });
    }).detach();
}

zenk::game::dictionary_json::SaveMap RateUsSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    // The shown flag is not saved, so an unrated player can be asked again in a later run.
    DictionaryExtensions::SetBool(map, RatedKey, _isRated, false);
    return map;
}

void RateUsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _isRated = DictionaryExtensions::GetBool(map, RatedKey, false);
}

}  // namespace game
