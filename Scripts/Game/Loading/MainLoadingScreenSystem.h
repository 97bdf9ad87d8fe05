#pragma once

#include "engine/scene/Component.h"

namespace eng {
class Image;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

// The loading screen that lives for the whole run: the boot load, the start-up, cloud loads and the
// home-room switches all show it and advance its percent label. Its root is a canvas of the UI tree that
// covers the heads-up display and the windows; the start-up's gate windows sort above it.
class MainLoadingScreenSystem : public eng::Component {
    ENG_COMPONENT("MainLoadingScreenSystem")
    int _totalStepsCount = 5;
    int _currentStepsCount = 0;
    eng::SceneObject* _root = nullptr;
    eng::TextLabel* _percentLabel = nullptr;
    // The bar beside the label: a filled image showing the steps done.
    eng::Image* _progressFill = nullptr;

public:
    static MainLoadingScreenSystem* Instance();

    void VisitFields(eng::FieldVisitor& visitor) override;

    void ShowLoadingScreen();
    void HideLoadingScreen();
    bool IsShown() const;
    void IncreaseTotalStepsCount(int addingTotalStepsCount);
    void IncrementProgressStep();
    void Setup(int currentProgress, int maxProgress);
    void Refresh();

    int TotalStepsCount() const { return _totalStepsCount; }
    int CurrentStepsCount() const { return _currentStepsCount; }
    const eng::TextLabel* PercentLabel() const { return _percentLabel; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool _enabledOnce = false;
};

}  // namespace game
