#pragma once

#include <string>
#include <vector>

namespace eng {

class World;

// The content files of this world that did not load. What depends on them goes on with what did load; the
// game reads this so that a session missing part of its content never saves over progress that holds it.
class ContentFaults {
public:
    explicit ContentFaults(World&) {}

    void Report(std::string file) {
        for (const std::string& known : _files)
            if (known == file) return;
        _files.push_back(std::move(file));
    }
    bool Any() const { return !_files.empty(); }
    const std::vector<std::string>& Files() const { return _files; }

private:
    std::vector<std::string> _files;
};

}  // namespace eng
