/*
 * Turns an index into the build's scene list into objects in the world, either in one call or
 * spread over frames. A load resolves its path through ScenePath, takes the prefetched document if
 * there is one or else reads the file, and only then calls BeginScene and runs a SceneLoader. The
 * asynchronous route keeps its state in _pending, which Step advances on the world's frame event,
 * so one such load runs at a time. Configure must come first: without a registry, loads and
 * prefetches are refused.
 */
#include "engine/content/SceneManager.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// True even for an empty file, whose empty text is left for the parser to refuse; binary mode
// keeps the bytes as they are.
bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
}  // namespace

// The callback captures this, so the destructor must remove it through the kept handle, and the
// world must outlive the manager.
SceneManager::SceneManager(World& world) : _world(world) {
    _frameHandle = _world.FrameBeganEvent.Add([this] { Step(); });
}

SceneManager::~SceneManager() {
    _world.FrameBeganEvent.Remove(_frameHandle);
}

void SceneManager::Configure(const ComponentRegistry& registry, std::filesystem::path contentDir,
                             std::vector<std::string> buildScenes) {
    _registry = &registry;
    _contentDir = std::move(contentDir);
    _buildScenes = std::move(buildScenes);
}

// Checks the whole list before it calls Configure, so a failure leaves the earlier configuration
// in force.
bool SceneManager::ConfigureFromBuildFile(const ComponentRegistry& registry,
                                          std::filesystem::path contentDir) {
    const std::filesystem::path path = contentDir / "build.json";
    std::string text;
    if (!ReadText(path, text)) {
        Log::Error(fmt::format("{}: cannot open the file", path.string()));
        return false;
    }
    // With exceptions turned off, malformed JSON gives a discarded value that is not an object,
    // and so ends in the same error as a missing list.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> scenes;
    if (root.is_object() && root.contains("scenes") && root["scenes"].is_array()) {
        for (const auto& scene : root["scenes"]) {
            if (!scene.is_string()) {
                // One entry of another type voids the list: dropping just the 5 from ["a.json", 5,
                // "b.json"] would move b.json from index 2 to 1.
                scenes.clear();
                break;
            }
            scenes.push_back(scene.get<std::string>());
        }
    }
    if (scenes.empty()) {
        Log::Error(fmt::format("{}: scenes: expected an array of scene file names", path.string()));
        return false;
    }
    bool inside = true;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string why;
        if (content::ContentPath(contentDir, scenes[i], why)) continue;
        Log::Error(fmt::format("{}: scenes[{}]: {}", path.string(), i, why));
        inside = false;
    }
    if (!inside) return false;
    Configure(registry, std::move(contentDir), std::move(scenes));
    return true;
}

// The flags are separate because the failures surface at different points: an unread file stops
// the load before BeginScene, while a refused parse goes on to LoadParsed to be reported.
struct SceneManager::Parsed {
    bool read = false;
    bool parsed = false;
    content::JsonDocument document;
};

// Expects a checked index and a file already read. BeginScene comes before the loader, so it has
// been called even when the text is then rejected.
bool SceneManager::Build(int index, const std::string& text) {
    _world.BeginScene(_buildScenes[index]);
    return SceneLoader(_world, *_registry).LoadText(text, (_contentDir / _buildScenes[index]).string());
}

bool SceneManager::BuildParsed(int index, const Parsed& parsed) {
    _world.BeginScene(_buildScenes[index]);
    return SceneLoader(_world, *_registry)
        .LoadParsed(parsed.document, parsed.parsed, (_contentDir / _buildScenes[index]).string());
}

void SceneManager::Prefetch(int index) {
    if (!_registry || index < 0 || index >= SceneCount()) return;
    for (const auto& [prefetched, future] : _prefetched)
        if (prefetched == index) return;
    std::string why;
    std::optional<std::filesystem::path> path = content::ContentPath(_contentDir, _buildScenes[index], why);
    if (!path) return;
    // The thread owns its path and touches no member of the manager. std::launch::async starts the
    // work now, not at get(), and the destructor of such a future waits for its thread, so
    // destroying the manager can block until prefetches finish.
    _prefetched.emplace_back(index, std::async(std::launch::async, [path = std::move(*path)] {
                                 auto parsed = std::make_shared<Parsed>();
                                 std::string text;
                                 parsed->read = ReadText(path, text);
                                 if (parsed->read) parsed->parsed = parsed->document.Parse(text);
                                 return std::shared_ptr<const Parsed>(std::move(parsed));
                             }));
}

std::shared_ptr<const SceneManager::Parsed> SceneManager::TakePrefetched(int index) {
    for (auto it = _prefetched.begin(); it != _prefetched.end(); ++it) {
        if (it->first != index) continue;
        // Blocks until the thread is done. A future gives its result once, hence the erase; a
        // later load reads the file again unless it is prefetched anew.
        std::shared_ptr<const Parsed> parsed = it->second.get();
        _prefetched.erase(it);
        return parsed;
    }
    return nullptr;
}

std::optional<std::filesystem::path> SceneManager::ScenePath(int index) const {
    std::string why;
    std::optional<std::filesystem::path> path = content::ContentPath(_contentDir, _buildScenes[index], why);
    if (!path) Log::Error(fmt::format("Scene {} of the build is not loaded: {}", index, why));
    return path;
}

bool SceneManager::LoadScene(int index) {
    if (!_registry || index < 0 || index >= SceneCount()) {
        Log::Error(fmt::format("LoadScene. There is no scene {} in the build", index));
        return false;
    }
    const std::optional<std::filesystem::path> scenePath = ScenePath(index);
    if (!scenePath) return false;
    std::string text;
    const std::filesystem::path& path = *scenePath;
    const std::shared_ptr<const Parsed> parsed = TakePrefetched(index);
    // A prefetch that could not open the file fails this load without a second attempt.
    if (parsed ? !parsed->read : !ReadText(path, text)) {
        Log::Error(fmt::format("{}: cannot open the file", path.string()));
        return false;
    }
    return parsed ? BuildParsed(index, *parsed) : Build(index, text);
}

// Never returns null: a refused request comes back already done, with Succeeded false and progress
// 0. An accepted one does no work until the next Step.
std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
    auto operation = std::make_shared<SceneLoadOperation>();
    if (!_registry || index < 0 || index >= SceneCount()) {
        Log::Error(fmt::format("LoadSceneAsync. There is no scene {} in the build", index));
        operation->_isDone = true;
        return operation;
    }
    if (_pending) {
        Log::Error(fmt::format("LoadSceneAsync. Scene {} is still loading; scene {} is not loaded",
                               _pending->index, index));
        operation->_isDone = true;
        return operation;
    }
    _pending = std::make_unique<Pending>();
    _pending->index = index;
    _pending->operation = operation;
    return operation;
}

void SceneManager::Step() {
    if (!_pending) return;
    // A load reports its progress in steps, one a frame, the way a streaming load rises: the file is read
    // first, the objects are built at 0.9 and wake at the start of that frame, and the next frame it is done.
    static constexpr float kProgress[] = {0.3f, 0.55f, 0.8f, 0.86f, 0.88f, 0.9f};
    // Index of 0.9 in kProgress. Keep it inside the table, since the stage after the last entry
    // ends the load.
    static constexpr int kBuildStage = 5;
    Pending& load = *_pending;
    SceneLoadOperation& operation = *load.operation;
    const int stage = load.stage++;
    if (stage == 0) {
        const std::optional<std::filesystem::path> path = ScenePath(load.index);
        if (path) load.parsed = TakePrefetched(load.index);
        if (!path || (load.parsed ? !load.parsed->read : !ReadText(*path, load.text))) {
            if (path) Log::Error(fmt::format("{}: cannot open the file", path->string()));
            // Set before the reset, which destroys the operation if the caller has dropped its
            // pointer.
            operation._isDone = true;
            _pending.reset();
            return;
        }
    }
    // The result is stored one frame before IsDone turns true; a failed build still runs on to
    // progress 1, with Succeeded false.
    if (stage == kBuildStage)
        operation._succeeded =
            load.parsed ? BuildParsed(load.index, *load.parsed) : Build(load.index, load.text);
    if (stage < static_cast<int>(std::size(kProgress))) {
        operation._progress = kProgress[stage];
        return;
    }
    operation._progress = 1.0f;
    operation._isDone = true;
    _pending.reset();
}

}  // namespace eng
