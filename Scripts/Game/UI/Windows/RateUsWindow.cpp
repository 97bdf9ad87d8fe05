/*
 * Reduces the star choice and the typed review to one decision: whether the rate button may be
 * pressed. Star changes and text edits both end in RefreshRateButton, which reads the rating and
 * the trimmed text afresh, so no copy can go out of date. OnInit has to run before the first
 * showing, because it fetches the systems and attaches the handlers. A press hands rating and text
 * to the rate-us system and then closes the window.
 */
#include "Scripts/Game/UI/Windows/RateUsWindow.h"

#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/RateUs/RateUsStarsView.h"
#include "Scripts/Game/RateUs/RateUsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLabel.h"

namespace game {

void RateUsWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_rateButton", _rateButton);
    visitor.Field("_starsView", _starsView);
    visitor.Field("_reviewObject", _reviewObject);
    visitor.Field("_reviewInputField", _reviewInputField);
    visitor.Field("_questionObject", _questionObject);
    visitor.Field("_questionText", _questionText);
}

void RateUsWindow::OnInit(Game& game) {
    _localizationSystem = game.GetLocalizationSystem();
    _rateUsSystem = game.GetRateUsSystem();
    _remoteConfiguration = game.GetRemoteConfiguration();
    if (_starsView) _starsView->Init([this](int rating) { OnActiveStarsChanged(rating); });
    if (_rateButton) _rateButton->ClickEvent.Add(this, &RateUsWindow::OnRateButtonClicked);
    if (_reviewInputField) _reviewInputField->ValueChangedEvent.Add(this, &RateUsWindow::OnFeedbackChanged);
}

void RateUsWindow::OnShow() {
    if (_starsView) _starsView->ActivateStars(0);
    // Done here directly, so the reset does not depend on the stars view reporting a change when
    // it is set to 0.
    SafeSetActive(_reviewObject, false);
    RefreshRateButton();
    RefreshQuestion();
}

std::string RateUsWindow::ReviewText() const {
    if (!_reviewInputField) return "";
    const std::string& text = _reviewInputField->Text();
    const char* spaces = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    // For "  ok " first is 2 and the last match is 3, so the length is 3 - 2 + 1 = 2. The last
    // match must exist, since a non-blank character was found above.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

void RateUsWindow::OnActiveStarsChanged(int rating) {
    // Hiding the field does not clear it: text typed at two stars still counts in ReviewText after
    // a move to three.
    SafeSetActive(_reviewObject, rating == 1 || rating == 2);
    RefreshRateButton();
}

void RateUsWindow::OnFeedbackChanged(const std::string&) {
    RefreshRateButton();
}

void RateUsWindow::RefreshRateButton() {
    if (!_rateButton) return;
    const int rating = _starsView ? _starsView->Rating() : 0;
    // No stars is no rating, whatever text is left in the review field.
    const bool canRate = rating >= 1 && ((_rateUsSystem && _rateUsSystem->CanSendToStore(rating)) ||
                                         !ReviewText().empty());
    _rateButton->SetInteractable(canRate);
}

void RateUsWindow::RefreshQuestion() {
    // Read again on every showing, so a changed setting takes effect the next time the window
    // opens.
    const std::string key =
        _remoteConfiguration ? _remoteConfiguration->GetString(QuestionLocalizationKeySetting, "") : "";
    std::string text;
    if (!key.empty() && _localizationSystem) {
        text = _localizationSystem->Localize(key);
        // The key comes from remote configuration and may be long, so the log gets at most a cut
        // form of it.
        if (text.empty()) eng::Log::Warning("RateUsWindow. No localization for key: " + eng::net::CutForLog(key, 200));
    }
    if (_questionText && !text.empty()) _questionText->SetText(text);
    // With no new text the label keeps its old one, so its object has to be hidden.
    SafeSetActive(_questionObject, !text.empty() && _questionText);
}

void RateUsWindow::OnRateButtonClicked() {
    if (_rateUsSystem) _rateUsSystem->Rate(_starsView ? _starsView->Rating() : 0, ReviewText());
    CloseButtonClicked();
}

}  // namespace game
