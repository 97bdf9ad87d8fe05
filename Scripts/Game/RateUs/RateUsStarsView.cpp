/*
 * Turns clicks on a row of stars into a rating and shows it. Each star only forwards its click;
 * the row decides which stars are lit, stores the rating and then reports it through the callback
 * given to Init.
 */
#include "Scripts/Game/RateUs/RateUsStarsView.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Selectable.h"

namespace game {

void RateUsStarView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_activeIcon", _activeIcon);
}

void RateUsStarView::Init(std::function<void()> onClickAction) {
    _onClickAction = std::move(onClickAction);
    if (_button)
        _button->ClickEvent.Add([this] {
            if (_onClickAction) _onClickAction();
        });
}

void RateUsStarView::SetStarActive(bool isActive) {
    SafeSetActive(_activeIcon, isActive);
}

void RateUsStarsView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_starViews", _starViews);
}

void RateUsStarsView::Init(std::function<void(int)> ratingChangedCallback) {
    _ratingChangedCallback = std::move(ratingChangedCallback);
    // The index is captured by value and shifted to a rating that starts at 1: the star at index 2
    // reports 3.
    for (std::size_t i = 0; i < _starViews.size(); ++i)
        if (_starViews[i]) _starViews[i]->Init([this, i] { ActivateStars(static_cast<int>(i) + 1); });
}

void RateUsStarsView::ActivateStars(int rating) {
    for (std::size_t i = 0; i < _starViews.size(); ++i)
        if (_starViews[i]) _starViews[i]->SetStarActive(static_cast<int>(i) < rating);
    // Stored before the callback runs, so a callback that asks for Rating() gets the new value. A
    // rating of 0 unlights the whole row.
    _rating = rating;
    if (_ratingChangedCallback) _ratingChangedCallback(rating);
}

}  // namespace game
