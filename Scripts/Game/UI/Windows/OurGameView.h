/*
 * Declares the view of a single game entry, whose object references are bound by name through
 * VisitFields and may stay null. Its owner passes in the services and the collect callback, then
 * sets the content each time the list is refreshed. The getters expose the bound parts without
 * giving up ownership or changing state.
 */
#pragma once

#include <functional>
#include <string>

#include "Packages/zenk.game.our-games/Runtime/RewardTaskStatus.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace zenk::game::our_games {
class OurGamesManager;
struct GameData;
}  // namespace zenk::game::our_games

namespace game {

class AudioSystem;
class Game;

// One entry of the our-games window: the game's picture and name (the whole entry opens its store page) and,
// where the reward server supports it, its install task in one of three states.
class OurGameView : public eng::Component {
    ENG_COMPONENT("OurGameView")
    eng::Image* _image = nullptr;
    eng::Button* _button = nullptr;
    eng::TextLabel* _gameNameText = nullptr;
    // Parent switch for the task part: SetContent turns it off and SetTaskContent turns it on.
    eng::SceneObject* _taskRoot = nullptr;
    // This root and the next two stand for the task states, and SetTaskContent activates the one
    // that matches.
    eng::SceneObject* _taskNotStartedRoot = nullptr;
    eng::SceneObject* _readyToCollectRoot = nullptr;
    eng::SceneObject* _collectedRoot = nullptr;
    eng::TextLabel* _rewardValue = nullptr;
    eng::TextLabel* _taskDescription = nullptr;
    eng::Button* _collectButton = nullptr;
    zenk::game::our_games::OurGamesManager* _ourGamesManager = nullptr;
    AudioSystem* _audioSystem = nullptr;
    // Receives the game name when the collect button is clicked; an empty function is skipped.
    std::function<void(const std::string&)> _collectClick;
    // Empty until SetContent runs; serves as the key for both the link and the collect callback.
    std::string _gameName;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Takes the manager and audio system from the game and hands them to the overload below.
    void Init(Game& game, std::function<void(const std::string&)> collectClick);
    void Init(zenk::game::our_games::OurGamesManager* manager, AudioSystem* audioSystem,
              std::function<void(const std::string&)> collectClick);
    void SetContent(const zenk::game::our_games::GameData& game);
    // Must follow SetContent, which hides the task part again.
    void SetTaskContent(zenk::game::our_games::RewardTaskStatus status, int reward, const std::string& text);
    void CollectButtonClicked();

    const std::string& GameName() const { return _gameName; }
    eng::SceneObject* TaskRoot() const { return _taskRoot; }
    eng::SceneObject* TaskNotStartedRoot() const { return _taskNotStartedRoot; }
    eng::SceneObject* ReadyToCollectRoot() const { return _readyToCollectRoot; }
    eng::SceneObject* CollectedRoot() const { return _collectedRoot; }
    eng::Image* Picture() const { return _image; }
    eng::TextLabel* RewardValue() const { return _rewardValue; }
    eng::TextLabel* TaskDescription() const { return _taskDescription; }
    eng::Button* EntryButton() const { return _button; }
    eng::Button* CollectButton() const { return _collectButton; }

private:
    // Set by the first Init so that later calls do not add the click handlers again.
    bool _isWired = false;
};

}  // namespace game
