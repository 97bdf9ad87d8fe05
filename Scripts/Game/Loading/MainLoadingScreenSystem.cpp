/*
 * Keeps one loading screen reachable through a global pointer and shows progress as steps done out
 * of a total. The first instance enabled claims the pointer and survives scene changes, while a
 * later one destroys its own object. Callers raise the total and then count steps, and each
 * counted step redraws the label and the bar.
 */
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {
MainLoadingScreenSystem* g_instance = nullptr;
}

MainLoadingScreenSystem* MainLoadingScreenSystem::Instance() {
    return g_instance;
}

void MainLoadingScreenSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_totalStepsCount", _totalStepsCount);
    visitor.Field("_root", _root);
    visitor.Field("_percentLabel", _percentLabel);
    visitor.Field("_progressFill", _progressFill);
}

void MainLoadingScreenSystem::OnEnable() {
    // Enabling the object again must not repeat the claim or the destruction.
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (g_instance && g_instance != this) {
        GetWorld().Destroy(&Object());
        return;
    }
    g_instance = this;
    GetWorld().DontDestroyOnLoad(&Object());
}

void MainLoadingScreenSystem::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving screen.
    if (g_instance == this) g_instance = nullptr;
}

void MainLoadingScreenSystem::ShowLoadingScreen() {
    SafeSetActive(_root, true);
}

void MainLoadingScreenSystem::HideLoadingScreen() {
    SafeSetActive(_root, false);
}

bool MainLoadingScreenSystem::IsShown() const {
    return _root && _root->ActiveSelf();
}

void MainLoadingScreenSystem::IncreaseTotalStepsCount(int addingTotalStepsCount) {
    // The label is not redrawn here, and the next step can show less than before: 5 of 5 is 100%,
    // but after adding 3 it is 6 of 8, or 75%.
    _totalStepsCount += addingTotalStepsCount;
}

void MainLoadingScreenSystem::IncrementProgressStep() {
    _currentStepsCount = std::min(_totalStepsCount, _currentStepsCount + 1);
    Refresh();
}

void MainLoadingScreenSystem::Setup(int currentProgress, int maxProgress) {
    _currentStepsCount = currentProgress;
    _totalStepsCount = maxProgress;
    Refresh();
}

void MainLoadingScreenSystem::Refresh() {
    // Multiplying before the integer division keeps the fraction: 3 of 8 gives 300 / 8 = 37. A
    // total of zero shows 0% instead of dividing by it.
    const int percent = _totalStepsCount == 0 ? 0 : _currentStepsCount * 100 / _totalStepsCount;
    std::string text = fmt::format("{}%", percent);
    eng::Log::Info("Loading progress: " + text);
    if (_percentLabel) _percentLabel->SetText(std::move(text));
    if (_progressFill) _progressFill->SetFillAmount(static_cast<float>(percent) / 100.0f);
}

}  // namespace game
