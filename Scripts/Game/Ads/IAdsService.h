#pragma once

namespace game {

// One advertisement network behind the ads facade.
class IAdsService {
public:
    virtual ~IAdsService() = default;
    virtual void PerSecProcess() = 0;
};

}  // namespace game
