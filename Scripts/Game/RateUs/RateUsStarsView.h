#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace game {

// One star of the rating: its button and its lit icon.
class RateUsStarView : public eng::Component {
    ENG_COMPONENT("RateUsStarView")
    eng::Button* _button = nullptr;
    eng::SceneObject* _activeIcon = nullptr;
    std::function<void()> _onClickAction;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(std::function<void()> onClickAction);
    void SetStarActive(bool isActive);
};

// The row of stars: a click on the i-th lights it and every star before it.
class RateUsStarsView : public eng::Component {
    ENG_COMPONENT("RateUsStarsView")
    std::vector<RateUsStarView*> _starViews;
    int _rating = 0;
    std::function<void(int)> _ratingChangedCallback;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(std::function<void(int)> ratingChangedCallback);
    void ActivateStars(int rating);
    int Rating() const { return _rating; }
    int StarsCount() const { return static_cast<int>(_starViews.size()); }
};

}  // namespace game
