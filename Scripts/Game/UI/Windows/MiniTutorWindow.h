#pragma once

#include <string_view>
#include <vector>

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class Button;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class AnalyticsSystem;

// A few pages on how to play, paged with next and previous. Only finishing it (skip, or next on the last
// page) passes its gate; an ordinary close either way runs the gates again, which brings it back unfinished.
class MiniTutorWindow : public BaseWindow {
    ENG_COMPONENT("MiniTutorWindow")
    eng::Button* _skipButton = nullptr;
    eng::Button* _nextButton = nullptr;
    eng::Button* _previousButton = nullptr;
    eng::TextLabel* _stepsText = nullptr;
    std::vector<eng::SceneObject*> _pages;
    int _currentStepIndex = 0;
    int _maxStep = 0;
    AnalyticsSystem* _analyticsSystem = nullptr;
    bool _isNewGame = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(bool isNewGame);

    int CurrentStepIndex() const { return _currentStepIndex; }
    int MaxStep() const { return _maxStep; }
    void OnNextClicked();
    void OnPreviousClicked();
    void Finish();

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnOrdinaryClose() override;

private:
    void Refresh();
    void PlayClickSound();
    void LogAnalyticsEvent(std::string_view category, std::string_view name, std::string_view value);
};

}  // namespace game
