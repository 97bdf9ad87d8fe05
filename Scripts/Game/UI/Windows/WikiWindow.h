/*
 * Holds the tabs, toggles and badges of the wiki window together with its links to two game
 * systems. The widgets and toggles come in through VisitFields, the systems through OnInit, and
 * the event handles through OnSubscribe. The getters expose the parts as they are, so a caller has
 * to allow for null.
 */
#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"
#include "engine/core/Event.h"

namespace eng {
class SceneObject;
class Toggle;
}  // namespace eng

namespace game {

class CraftSystem;
class DatabankWidget;
class IndicatorsWidget;
class ResearchedRecipesWidget;
class ScanSystem;

// The databank: scanned records, researched recipes and a page explaining the display's indicators, one tab
// each. The lists are rebuilt on every showing; while open only the two tab badges follow the systems.
class WikiWindow : public BaseWindow {
    ENG_COMPONENT("WikiWindow")
    eng::Toggle* _databankToggle = nullptr;
    eng::Toggle* _researchedRecipesToggle = nullptr;
    eng::Toggle* _indicatorsToggle = nullptr;
    DatabankWidget* _databankWidget = nullptr;
    ResearchedRecipesWidget* _researchedRecipesWidget = nullptr;
    IndicatorsWidget* _indicatorsWidget = nullptr;
    eng::SceneObject* _databankNotification = nullptr;
    eng::SceneObject* _researchedRecipesNotification = nullptr;
    // Borrowed from the game in OnInit and null before it; with a null system its badge stays
    // hidden.
    CraftSystem* _craftSystem = nullptr;
    ScanSystem* _scanSystem = nullptr;
    // Valid between OnSubscribe and OnUnsubscribe; each belongs to the event of one system and
    // must not be swapped with the other.
    eng::EventHandle _recipesWatchedHandle;
    eng::EventHandle _databankWatchedHandle;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    DatabankWidget* GetDatabankWidget() const { return _databankWidget; }
    ResearchedRecipesWidget* GetResearchedRecipesWidget() const { return _researchedRecipesWidget; }
    IndicatorsWidget* GetIndicatorsWidget() const { return _indicatorsWidget; }
    eng::Toggle* DatabankToggle() const { return _databankToggle; }
    eng::Toggle* ResearchedRecipesToggle() const { return _researchedRecipesToggle; }
    eng::Toggle* IndicatorsToggle() const { return _indicatorsToggle; }
    eng::SceneObject* DatabankNotification() const { return _databankNotification; }
    eng::SceneObject* ResearchedRecipesNotification() const { return _researchedRecipesNotification; }

    // False does nothing; true switches the tab and plays the click. Calling this does not move
    // the toggle itself.
    void OnDatabankToggle(bool isOn);
    void OnResearchedRecipesToggle(bool isOn);
    void OnIndicatorsToggle(bool isOn);
    // Takes no arguments because the state is asked from the system each time, so it may be called
    // at any moment.
    void RefreshDatabankNotification();
    void RefreshResearchedRecipesNotification();

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;

private:
    // Changes the visible widget only: no sound, and the toggles are left alone.
    void SwitchToDatabank();
    void SwitchToResearchedRecipes();
    void SwitchToIndicators();
    void ShowOnly(const eng::Component* tab);
};

}  // namespace game
