#pragma once

#include <string>

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
class SceneObject;
class TextField;
class TextLabel;
}  // namespace eng

namespace zenk::game::remote_configuration {
class RemoteConfiguration;
}

namespace game {

class LocalizationSystem;
class RateUsStarsView;
class RateUsSystem;

// The star rating, with a review for one or two stars and a question the remote configuration may set.
// Every showing starts at no stars; a review typed before is kept.
class RateUsWindow : public BaseWindow {
    ENG_COMPONENT("RateUsWindow")
    eng::Button* _rateButton = nullptr;
    RateUsStarsView* _starsView = nullptr;
    eng::SceneObject* _reviewObject = nullptr;
    eng::TextField* _reviewInputField = nullptr;
    eng::SceneObject* _questionObject = nullptr;
    eng::TextLabel* _questionText = nullptr;
    LocalizationSystem* _localizationSystem = nullptr;
    RateUsSystem* _rateUsSystem = nullptr;
    zenk::game::remote_configuration::RemoteConfiguration* _remoteConfiguration = nullptr;

public:
    static constexpr const char* QuestionLocalizationKeySetting = "rate_us_question";

    void VisitFields(eng::FieldVisitor& visitor) override;

    RateUsStarsView* StarsView() const { return _starsView; }
    // The review with white space trimmed at both ends.
    std::string ReviewText() const;
    void OnRateButtonClicked();

protected:
    void OnInit(Game& game) override;
    void OnShow() override;

private:
    void OnActiveStarsChanged(int rating);
    void OnFeedbackChanged(const std::string& text);
    void RefreshRateButton();
    void RefreshQuestion();
};

}  // namespace game
