#pragma once

#include <string>
#include <string_view>

namespace zenk::game::native_social {

// A record that travels to and from the platform's cloud save as one text.
class ICloudData {
public:
    virtual ~ICloudData() = default;
    virtual std::string SaveToString() const = 0;
    virtual void LoadFromString(std::string_view text) = 0;
};

}  // namespace zenk::game::native_social
