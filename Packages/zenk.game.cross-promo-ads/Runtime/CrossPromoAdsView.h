#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsViewState.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class Random;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace zenk::game::cross_promo_ads {

class GameAdsData;
class ICrossPromoAds;

// The snapping list of the carousel: its panels side by side in a masked viewport, one panel wide, moved
// a whole panel at a time. The first panel is the template for more.
class CarouselScrollList : public eng::Component {
    ENG_COMPONENT("CarouselScrollList")
    std::vector<eng::SceneObject*> _panels;
    int _current = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Wiring without a scene (tests, tools); a scene sets the panels as a field.
    void SetPanels(std::vector<eng::SceneObject*> panels) { _panels = std::move(panels); }

    void SetUp();
    // A copy of the first panel at the end; none when there is no first panel to copy.
    eng::SceneObject* AddCopyOfFirstPanel();
    void RemoveLastPanel();
    void GoToPanel(int index);
    void GoToNextPanel();
    int PanelCount() const { return static_cast<int>(_panels.size()); }
    int CurrentPanel() const { return _current; }

private:
    void Place();
};

// The house ad on screen: the game's name, its pictures turning by themselves, a countdown with its bar,
// the install button, and after the countdown the end card's close.
class CrossPromoAdsView : public eng::Component {
    ENG_COMPONENT("CrossPromoAdsView")
    CrossPromoAdsViewState _state = CrossPromoAdsViewState::Timer;
    float _autoScrollCooldown = 1.0f;
    eng::TextLabel* _gameNameText = nullptr;
    eng::TextLabel* _timerText = nullptr;
    eng::Button* _closeButton = nullptr;
    eng::Button* _installButton = nullptr;
    eng::Image* _progressBar = nullptr;
    // Shown with the close button once the countdown is over.
    eng::SceneObject* _endCard = nullptr;
    CarouselScrollList* _carouselScrollList = nullptr;
    std::vector<eng::Image*> _images;

    float _timer = 0.0f;
    int _maxTimer = 0;
    float _autoScrollTimer = 0.0f;
    int _shownSeconds = -1;
    ICrossPromoAds* _crossPromoAds = nullptr;
    std::shared_ptr<GameAdsData> _gameAdsData;
    eng::Random* _random = nullptr;
    bool _isInitialized = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Wires the close and install buttons, once.
    void Init();
    void Show(std::shared_ptr<GameAdsData> game, int showTime, ICrossPromoAds* owner);
    void PerFrameProcess(float deltaTime);
    void OnCloseClick();
    void OnInstallClick();

    // Wiring without a scene (tests, tools); a scene sets these as fields.
    void SetWidgets(eng::TextLabel* gameNameText, eng::TextLabel* timerText, eng::Button* closeButton,
                    eng::Button* installButton, eng::Image* progressBar, CarouselScrollList* carousel,
                    std::vector<eng::Image*> images) {
        _gameNameText = gameNameText;
        _timerText = timerText;
        _closeButton = closeButton;
        _installButton = installButton;
        _progressBar = progressBar;
        _carouselScrollList = carousel;
        _images = std::move(images);
    }
    // Where the carousel's first panel is drawn from (the world's random source when none is set).
    void SetRandom(eng::Random* random) { _random = random; }

    CrossPromoAdsViewState State() const { return _state; }
    float Timer() const { return _timer; }
    const std::shared_ptr<GameAdsData>& Game() const { return _gameAdsData; }
    CarouselScrollList* Carousel() const { return _carouselScrollList; }
    const std::vector<eng::Image*>& Images() const { return _images; }

private:
    void SetState(CrossPromoAdsViewState state);
    void RefreshTimer();
    void BuildCarousel();
};

}  // namespace zenk::game::cross_promo_ads
