#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class ComponentRegistry;
class World;

// What a caller of an asynchronous scene load watches: progress from 0 to 1 and the done flag.
class SceneLoadOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _isDone; }
    // False once done when the scene file did not load (the reasons are in the log).
    bool Succeeded() const { return _succeeded; }

private:
    friend class SceneManager;
    float _progress = 0.0f;
    bool _isDone = false;
    bool _succeeded = false;
};

// The scenes of the build by index, and their loading: synchronously, or spread over frames with progress.
// Loading a scene replaces every object that is not persistent.
// The world service: world.Service<eng::SceneManager>(); configure it with the registry and the build list.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Configure(const ComponentRegistry& registry, std::filesystem::path contentDir,
                   std::vector<std::string> buildScenes);
    // Reads content/build.json: {"scenes": ["scenes/Boot.json", ...]}. False (logged) when it does not read
    // or names a file outside the content folder.
    bool ConfigureFromBuildFile(const ComponentRegistry& registry, std::filesystem::path contentDir);

    int SceneCount() const { return static_cast<int>(_buildScenes.size()); }
    const std::filesystem::path& ContentDir() const { return _contentDir; }
    bool LoadScene(int index);
    // The load advances one step a frame, up to 0.9 when the scene's objects are built and wake; it is done
    // on the frame after.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(int index);
    // Reads and parses a scene of the build on a thread of its own, so that a front end can open its window
    // meanwhile; the scene's next load takes that text instead of reading the file again, and reports its
    // faults then, as it would have. An index out of the build, or a name that would leave the content
    // folder, is left to the load to report.
    void Prefetch(int index);

private:
    void Step();
    // The scene file inside the content folder; nothing (logged) for a name that would leave it.
    std::optional<std::filesystem::path> ScenePath(int index) const;
    bool Build(int index, const std::string& text);
    struct Parsed;
    bool BuildParsed(int index, const Parsed& parsed);
    // The prefetched text of that scene, waited for; null when there is none.
    std::shared_ptr<const Parsed> TakePrefetched(int index);

    World& _world;
    const ComponentRegistry* _registry = nullptr;
    std::filesystem::path _contentDir;
    std::vector<std::string> _buildScenes;
    struct Pending {
        int index = 0;
        int stage = 0;
        std::string text;
        std::shared_ptr<const Parsed> parsed;
        std::shared_ptr<SceneLoadOperation> operation;
    };
    std::unique_ptr<Pending> _pending;
    std::vector<std::pair<int, std::future<std::shared_ptr<const Parsed>>>> _prefetched;
    EventHandle _frameHandle = 0;
};

}  // namespace eng
