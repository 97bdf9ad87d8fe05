/*
 * Steps through a list of page objects by showing one at a time, and reports its end to Game. The
 * step index and the page count, both reset on each showing, are the shared state: the next and
 * previous handlers move the index, and Refresh redraws everything from it. Skip and next on the
 * last page both end in Finish, while an ordinary close passes the new-game flag on to Game. That
 * flag also limits the analytics events to new games.
 */
#include "Scripts/Game/UI/Windows/MiniTutorWindow.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void MiniTutorWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_skipButton", _skipButton);
    visitor.Field("_nextButton", _nextButton);
    visitor.Field("_previousButton", _previousButton);
    visitor.Field("_stepsText", _stepsText);
    visitor.Field("_pages", _pages);
}

// The flag is stored before the base window opens because OnShow reads it for analytics. The
// inherited Show without arguments leaves the flag as the last call set it.
void MiniTutorWindow::Show(bool isNewGame) {
    _isNewGame = isNewGame;
    BaseWindow::Show();
}

void MiniTutorWindow::OnInit(Game& game) {
    _analyticsSystem = game.GetAnalyticsSystem();
    if (_skipButton) _skipButton->ClickEvent.Add(this, &MiniTutorWindow::Finish);
    if (_nextButton) _nextButton->ClickEvent.Add(this, &MiniTutorWindow::OnNextClicked);
    if (_previousButton) _previousButton->ClickEvent.Add(this, &MiniTutorWindow::OnPreviousClicked);
    if (_pages.empty()) eng::Log::Error("MiniTutorWindow. No pages are set");
}

void MiniTutorWindow::OnShow() {
    _currentStepIndex = 0;
    _maxStep = static_cast<int>(_pages.size());
    Refresh();
    if (_isNewGame) LogAnalyticsEvent("Game", "Screen", "MiniTutor_Show");
}

// Hides every page before activating the current one, so no page stays visible from an earlier
// step. With three pages and index 1 the label reads "2 / 3". The range check keeps an empty page
// list from being indexed.
void MiniTutorWindow::Refresh() {
    for (eng::SceneObject* page : _pages) SafeSetActive(page, false);
    if (_currentStepIndex >= 0 && _currentStepIndex < _maxStep)
        SafeSetActive(_pages[static_cast<std::size_t>(_currentStepIndex)], true);
    if (_stepsText) _stepsText->SetText(fmt::format("{} / {}", _currentStepIndex + 1, _maxStep));
    if (_previousButton) SafeSetActive(&_previousButton->Object(), _currentStepIndex > 0);
}

// With three pages, index 2 gives 2 + 1 >= 3, so the click finishes instead of stepping. An empty
// list finishes on the first click.
void MiniTutorWindow::OnNextClicked() {
    if (_currentStepIndex + 1 >= _maxStep) {
        Finish();
        return;
    }
    ++_currentStepIndex;
    Refresh();
    PlayClickSound();
}

void MiniTutorWindow::OnPreviousClicked() {
    if (_currentStepIndex > 0) --_currentStepIndex;
    Refresh();
    PlayClickSound();
}

// The tutor is recorded as finished before the close, since the close runs the gates again and
// they must already find it passed.
void MiniTutorWindow::Finish() {
    if (_game) _game->FinishMiniTutor();
    CloseButtonClicked();
}

void MiniTutorWindow::OnOrdinaryClose() {
    if (_isNewGame) LogAnalyticsEvent("Game", "Screen", "MiniTutor_Close");
    if (_game) _game->ActivateGameplay(_isNewGame);
}

void MiniTutorWindow::PlayClickSound() {
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void MiniTutorWindow::LogAnalyticsEvent(std::string_view category, std::string_view name, std::string_view value) {
    if (_analyticsSystem) _analyticsSystem->LogEvent(category, name, value);
}

}  // namespace game
