#pragma once

#include <vector>

#include "Scripts/Game/Production/FactoryWindowMode.h"
#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class SceneObject;
class Toggle;
}  // namespace eng

namespace game {

class Factory;
class FactoryView;
class StationsSystem;

// Production over the rig the diver uses, or over every working rig with one toggle per rig.
class FactoryWindow : public BaseWindow {
    ENG_COMPONENT("FactoryWindow")
    eng::SceneObject* _singleFactoryRoot = nullptr;
    eng::SceneObject* _allFactoriesRoot = nullptr;
    eng::SceneObject* _togglesRoot = nullptr;
    // Toggle i stands for the stations system's rig i.
    std::vector<eng::Toggle*> _factoryToggles;
    FactoryView* _factoryView = nullptr;
    StationsSystem* _stationsSystem = nullptr;
    FactoryWindowMode _mode = FactoryWindowMode::SingleFactory;
    Factory* _factory = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(FactoryWindowMode mode, Factory* factory);
    void Show(FactoryWindowMode mode);
    void OnFactoryToggle(bool isOn, int index);

    FactoryWindowMode Mode() const { return _mode; }
    Factory* GetFactory() const { return _factory; }
    FactoryView* GetFactoryView() const { return _factoryView; }
    const std::vector<eng::Toggle*>& FactoryToggles() const { return _factoryToggles; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnUpdate() override;
    void OnUnsubscribe() override;

private:
    void ShowFactory(Factory* factory);
};

}  // namespace game
