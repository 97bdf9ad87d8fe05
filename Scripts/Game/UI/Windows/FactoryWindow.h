#pragma once

#include "Scripts/Game/Production/FactoryWindowMode.h"
#include "Scripts/Game/UI/Windows/PlaceholderWindow.h"

namespace game {

class Factory;

// Production over one rig or over every working rig. Its content is not laid out yet: it opens with its
// mode and factory, closes, and keeps its place in the registry.
class FactoryWindow : public PlaceholderWindow {
    ENG_COMPONENT("FactoryWindow")
    FactoryWindowMode _mode = FactoryWindowMode::SingleFactory;
    Factory* _factory = nullptr;

public:
    using BaseWindow::Show;
    void Show(FactoryWindowMode mode, Factory* factory) {
        _mode = mode;
        _factory = factory;
        Show();
    }
    FactoryWindowMode Mode() const { return _mode; }
    Factory* GetFactory() const { return _factory; }
};

}  // namespace game
