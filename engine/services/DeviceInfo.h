#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class World;

// What the game may know about the machine it runs on: the system memory and a model text. Read from the
// system on first use; tests and tools set either value to play a given device. A world service:
// `world.Service<DeviceInfo>()`.
class DeviceInfo {
public:
    static constexpr std::string_view DefaultDeviceModel = "Desktop";
    static constexpr std::string_view MemInfoPath = "/proc/meminfo";
    static constexpr std::string_view ProductNamePath = "/sys/devices/virtual/dmi/id/product_name";

    explicit DeviceInfo(World&) {}

    // Megabytes; 0 when the system does not tell.
    int SystemMemorySize() const;
    const std::string& DeviceModel() const;

    void SetSystemMemorySize(int megabytes) { _systemMemorySize = megabytes < 0 ? 0 : megabytes; }
    void SetDeviceModel(std::string model) { _deviceModel = std::move(model); }

    // The "MemTotal:" line of a meminfo text in megabytes; nullopt when it has none that reads.
    static std::optional<int> MegabytesFromMemInfo(std::string_view text);
    // The product name without surrounding blanks; the default model when nothing is left.
    static std::string ModelFromProductName(std::string_view text);

private:
    mutable std::optional<int> _systemMemorySize;
    mutable std::optional<std::string> _deviceModel;
};

}  // namespace eng
