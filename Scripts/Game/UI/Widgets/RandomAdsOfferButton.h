#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class ItemDefinition;
class Slider;
}  // namespace eng

namespace game {

class AudioSystem;
class Game;

// The heads-up display's button of the key-for-item offer: the offered item and the time the offer has left.
class RandomAdsOfferButton : public eng::Component {
    ENG_COMPONENT("RandomAdsOfferButton")
    eng::Button* _button = nullptr;
    eng::Image* _itemIcon = nullptr;
    eng::Slider* _progressBar = nullptr;
    AudioSystem* _audioSystem = nullptr;
    std::function<void()> _onClickAction;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game, std::function<void()> onClickAction);
    void SetContent(const eng::ItemDefinition& item);
    void RefreshProgress(float value);
};

}  // namespace game
