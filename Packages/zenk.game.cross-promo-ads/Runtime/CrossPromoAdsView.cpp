/*
 * Runs one full-screen house ad and the strip of pictures inside it. Init wires the buttons, Show
 * takes a game and starts the countdown, and PerFrameProcess then drives the countdown and the
 * strip. The view's state decides which widgets are visible and whether a close click reaches the
 * owner. BuildCarousel grows or shrinks the view's images and the list's panels together, so one
 * view can show games with different numbers of pictures.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsView.h"

#include <algorithm>

#include "Packages/zenk.game.cross-promo-ads/Runtime/GameAdsData.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/ICrossPromoAds.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace zenk::game::cross_promo_ads {

namespace {

// A carousel panel is a picture in a rectangle: the copy needs no other component type.
const eng::ComponentRegistry& PanelTypes() {
    // Built on the first call and kept, so later panel copies do not register the types again.
    static const eng::ComponentRegistry registry = [] {
        eng::ComponentRegistry types;
        types.Register<eng::RectTransform>();
        types.Register<eng::Image>();
        return types;
    }();
    return registry;
}

}  // namespace

void CarouselScrollList::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_panels", _panels);
}

void CarouselScrollList::SetUp() {
    // Place calls into each panel without a null check, so empty entries have to go before it
    // runs.
    _panels.erase(std::remove(_panels.begin(), _panels.end(), nullptr), _panels.end());
    _current = 0;
    Place();
}

eng::SceneObject* CarouselScrollList::AddCopyOfFirstPanel() {
    if (_panels.empty() || !_panels.front()) return nullptr;
    eng::SceneObject& copy = eng::Instantiate(*_panels.front(), _panels.front()->Parent(), PanelTypes());
    // The number is the count before the copy joins the list: with one panel named Panel the copy
    // is Panel1, the next one Panel2.
    copy.SetName(_panels.front()->Name() + std::to_string(_panels.size()));
    _panels.push_back(&copy);
    Place();
    return &copy;
}

void CarouselScrollList::RemoveLastPanel() {
    if (_panels.size() <= 1) return;  // the template stays
    eng::SceneObject* last = _panels.back();
    _panels.pop_back();
    last->SetActive(false);
    GetWorld().Destroy(last);
    // Keeps the current index in range: when the last of three panels goes while it is current, 2
    // becomes 1.
    if (_current >= PanelCount()) _current = PanelCount() - 1;
    Place();
}

void CarouselScrollList::GoToPanel(int index) {
    if (_panels.empty()) return;
    // An empty list returned above, because its upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    _current = std::clamp(index, 0, PanelCount() - 1);
    Place();
}

void CarouselScrollList::GoToNextPanel() {
    if (_panels.empty()) return;
    // Wraps to the start: with three panels, 2 becomes (2 + 1) % 3 = 0. The empty check above also
    // avoids a modulo by zero.
    _current = (_current + 1) % PanelCount();
    Place();
}

// Panel i sits i - current viewport widths to the right; the viewport's mask shows only the current one.
void CarouselScrollList::Place() {
    for (int i = 0; i < PanelCount(); ++i) {
        auto* rect = _panels[i]->GetComponent<eng::RectTransform>();
        if (!rect) continue;
        const float offset = static_cast<float>(i - _current);
        // With panel 1 current, panel 0 spans -1 to 0 across the viewport, panel 1 spans 0 to 1
        // and panel 2 spans 1 to 2.
        rect->SetAnchors(eng::Vector2(offset, 0.0f), eng::Vector2(offset + 1.0f, 1.0f));
    }
}

void CrossPromoAdsView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_autoScrollCooldown", _autoScrollCooldown);
    visitor.Field("_gameNameText", _gameNameText);
    visitor.Field("_timerText", _timerText);
    visitor.Field("_closeButton", _closeButton);
    visitor.Field("_installButton", _installButton);
    visitor.Field("_progressBar", _progressBar);
    visitor.Field("_endCard", _endCard);
    visitor.Field("_carouselScrollList", _carouselScrollList);
    visitor.Field("_images", _images);
}

void CrossPromoAdsView::Init() {
    // A second pass would add the handlers again, and one click would then be handled twice.
    if (_isInitialized) return;
    _isInitialized = true;
    if (_closeButton) _closeButton->ClickEvent.Add([this] { OnCloseClick(); });
    if (_installButton) _installButton->ClickEvent.Add([this] { OnInstallClick(); });
}

void CrossPromoAdsView::Show(std::shared_ptr<GameAdsData> game, int showTime, ICrossPromoAds* owner) {
    _gameAdsData = std::move(game);
    _crossPromoAds = owner;
    _timer = static_cast<float>(showTime);
    _maxTimer = showTime;
    _autoScrollTimer = _autoScrollCooldown;
    // RefreshTimer never counts below 0, so -1 makes it write the label even when the previous ad
    // ended on the same number.
    _shownSeconds = -1;
    if (_gameNameText) _gameNameText->SetText(_gameAdsData ? _gameAdsData->GameName : std::string());
    SetState(CrossPromoAdsViewState::Timer);
    RefreshTimer();
    BuildCarousel();
}

void CrossPromoAdsView::PerFrameProcess(float deltaTime) {
    if (_state == CrossPromoAdsViewState::Timer) {
        _timer -= deltaTime;
        // Refreshed before the state changes, so the label reads 0 and the bar is full when the
        // countdown ends.
        RefreshTimer();
        if (_timer <= 0.0f) SetState(CrossPromoAdsViewState::EndCard);
    }
    _autoScrollTimer -= deltaTime;
    if (_autoScrollTimer <= 0.0f) {
        // Set back to the full cooldown, so a long frame moves the strip by one panel at most. The
        // strip keeps turning on the end card.
        _autoScrollTimer = _autoScrollCooldown;
        if (_carouselScrollList) _carouselScrollList->GoToNextPanel();
    }
}

void CrossPromoAdsView::OnCloseClick() {
    // SetState hides this button during the countdown, but the method is public, so the state is
    // checked here too.
    if (_state != CrossPromoAdsViewState::EndCard) {
        eng::Log::Error("CrossPromoAdsView. OnCloseClick. But wrong state: " +
                        std::string(CrossPromoAdsViewStateName(_state)));
        return;
    }
    if (_crossPromoAds) _crossPromoAds->OnAdScreenClosed();
}

void CrossPromoAdsView::OnInstallClick() {
    if (_crossPromoAds) _crossPromoAds->OpenGameLink(_gameAdsData);
}

void CrossPromoAdsView::SetState(CrossPromoAdsViewState state) {
    _state = state;
    const bool timer = state == CrossPromoAdsViewState::Timer;
    if (_progressBar) _progressBar->Object().SetActive(timer);
    if (_timerText) _timerText->Object().SetActive(timer);
    if (_closeButton) _closeButton->Object().SetActive(!timer);
    if (_endCard) _endCard->SetActive(!timer);
}

// The text changes only when the whole seconds shown change; the bar follows every frame.
void CrossPromoAdsView::RefreshTimer() {
    // The cast drops the fraction, so 4.9 seconds left shows 4. The bar fills as time runs out:
    // with 4.0 of 5 seconds left it stands at 1 - 4 / 5 = 0.2, and a show time of zero gives a
    // full bar instead of a division by zero.
    const int seconds = std::max(0, static_cast<int>(_timer));
    if (_timerText && seconds != _shownSeconds) _timerText->SetText(std::to_string(seconds));
    _shownSeconds = seconds;
    if (_progressBar)
        _progressBar->SetFillAmount(_maxTimer > 0 ? 1.0f - _timer / static_cast<float>(_maxTimer) : 1.0f);
}

void CrossPromoAdsView::BuildCarousel() {
    static const std::vector<std::string> none;
    const std::vector<std::string>& sprites = _gameAdsData ? _gameAdsData->ImageSprites() : none;
    if (_carouselScrollList) _carouselScrollList->SetUp();
    // Image i is expected to sit on panel i. Going from one image to three pictures makes two
    // copies; if a copy fails, the loop stops and the pictures beyond the existing images are not
    // shown.
    while (_images.size() < sprites.size()) {
        eng::SceneObject* panel = _carouselScrollList ? _carouselScrollList->AddCopyOfFirstPanel() : nullptr;
        if (!panel) {
            eng::Log::Error("New panel is null");
            break;
        }
        auto* image = panel->GetComponent<eng::Image>();
        if (!image) {
            eng::Log::Error("New image is null");
            break;
        }
        _images.push_back(image);
    }
    for (std::size_t i = 0; i < _images.size() && i < sprites.size(); ++i) {
        if (!_images[i]) continue;
        _images[i]->SetSprite(sprites[i]);
        _images[i]->Object().SetActive(true);
    }
    // The template panel stays, hidden, when there is no picture to show.
    while (_images.size() > sprites.size() && _images.size() > 1) {
        // Image and panel go in the same pass, which keeps the two lists aligned: going from three
        // images to one picture takes two passes.
        _images.pop_back();
        if (_carouselScrollList) _carouselScrollList->RemoveLastPanel();
    }
    if (sprites.empty() && !_images.empty() && _images.front()) _images.front()->Object().SetActive(false);
    if (!_carouselScrollList || _carouselScrollList->PanelCount() == 0) return;
    eng::Random& random = _random ? *_random : GetWorld().GetRandom();
    _carouselScrollList->GoToPanel(random.Range(0, _carouselScrollList->PanelCount()));
}

}  // namespace zenk::game::cross_promo_ads
