#pragma once

#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class GameplaySwitchingSystem;
class NativeSystem;
class Player;
class WindowsSystem;

// Asks for a star rating when the diver leaves the home room for the surface at an even level, once a run
// and never again once rated. Three stars or more go to the store page; one or two with a review send the
// review to the maker instead.
class RateUsSystem : public eng::Component {
    ENG_COMPONENT("RateUsSystem")
    // The review service; a setting of the product (tests point it at their own server).
    std::string _addReviewUrl = std::string(AddReviewUrl);
    bool _isRated = false;
    bool _isShownAtCurrentSession = false;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    NativeSystem* _nativeSystem = nullptr;
    Player* _player = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    Game* _game = nullptr;

public:
    static constexpr std::string_view GameId = "undersea";
    static constexpr std::string_view AddReviewUrl = "https://games.undersea.example/api/reviews/add_review.php";
    // A longer review is cut (at a character boundary) before it is sent.
    static constexpr std::size_t MaxReviewBytes = 2000;
    static constexpr std::string_view RatedKey = "Rated";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    bool CanSendToStore(int rating) const { return rating > 2; }
    void Rate(int rating, const std::string& review);
    bool IsRated() const { return _isRated; }
    // For tests with their own review server.
    void SetAddReviewUrl(std::string url) { _addReviewUrl = std::move(url); }
    bool IsShownAtCurrentSession() const { return _isShownAtCurrentSession; }

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // The form as it is sent: game, rating and review, in this order.
    static std::vector<std::pair<std::string, std::string>> ReviewForm(int rating, const std::string& review);

private:
    void OnGameplaySwitched(GameplayType previous, GameplayType next);
    void SendReview(int rating, const std::string& review);
};

}  // namespace game
