#include "app/desktop/DesktopApp.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "app/Scenario.h"
#include "app/desktop/DesktopAutomation.h"
#include "app/desktop/DesktopLookPad.h"
#include "app/desktop/DesktopPanels.h"
#include "app/desktop/DesktopScript.h"
#include "app/desktop/DesktopUi.h"
#include "app/desktop/LogHistory.h"
#include "app/desktop/RenderQuality.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/WindowInput.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudioOutput.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderView.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/SeaBackdrop.h"
#include "engine/ui/UiTree.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A long hitch (a breakpoint, a dragged window) must not reach the game as one huge step.
constexpr float kMaximumFrameTime = 0.1f;
// How long one drawn frame of the start-up may run its steps.
constexpr auto kStartUpFrameBudget = std::chrono::milliseconds(12);
// While the application is paused nothing moves; redraw just often enough to stay responsive.
constexpr int kPausedFrameRate = 10;
// Escape belongs to the game; the log panel folds on a key the game leaves alone.
constexpr SDL_Keycode kLogPanelKey = SDLK_F1;

// With UNDERSEA_BOOT_TIMES set, the start-up logs when each of its stages ends, for the boot benchmark.
class BootTimes {
public:
    static void Mark(std::string_view stage) {
        static const bool enabled = [] {
            const char* value = std::getenv("UNDERSEA_BOOT_TIMES");
            return value && *value && std::string_view(value) != "0";
        }();
        if (!enabled) return;
        const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - Start()).count();
        eng::Log::Info(fmt::format("Boot time: {} at {:.1f} ms", stage, ms));
    }
    static SteadyClock::time_point Start() {
        static const SteadyClock::time_point start = SteadyClock::now();
        return start;
    }
};

class StdoutSink final : public eng::LogSink {
public:
    void Write(eng::LogLevel level, std::string_view text) override {
        // On the stack: a line logged during play allocates nothing.
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), "{} {}\n", eng::LogLevelName(level), text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
};

struct SinkScope {
    eng::LogSink* sink;
    explicit SinkScope(eng::LogSink* s) : sink(s) { eng::Log::AddSink(sink); }
    ~SinkScope() { eng::Log::RemoveSink(sink); }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;
};

// The SDL window, its GL context and Dear ImGui on top, torn down in reverse.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow() { Close(); }
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The first half of opening: the fonts start baking on a thread of their own and SDL's video starts. An
    // empty text when it has; otherwise why not.
    std::string StartOpening() {
        _fonts.StartBuild();
        // Video only: a machine without a sound card must still run the game.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fmt::format("SDL video does not start: {}", SDL_GetError());
        _sdl = true;
        // The ImGui backend sets this hint; set before any other thread of SDL's runs, that write changes
        // nothing a reader could see.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        BootTimes::Mark("SDL video");
        return {};
    }

    // The window, its GL context and ImGui; an empty text when the window is up, otherwise why it is not.
    std::string FinishOpening() {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("Undersea", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) return fmt::format("no window: {}", SDL_GetError());
        SDL_SetWindowMinimumSize(_window, int(eng::UiTree::MinimumScreenSize.x),
                                 int(eng::UiTree::MinimumScreenSize.y));
        _context = SDL_GL_CreateContext(_window);
        if (!_context) return fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_GL_MakeCurrent(_window, _context);
        _vsync = SDL_GL_SetSwapInterval(1) == 0;
        BootTimes::Mark("window and GL context");

        IMGUI_CHECKVERSION();
        ImFontAtlas& fonts = _fonts.Atlas();
        BootTimes::Mark("fonts");
        ImGui::CreateContext(&fonts);
        _imgui = true;
        ImGuiIO& io = ImGui::GetIO();
        // Panel layout is fixed by the game; nothing to remember between runs, and no stray file in the cwd.
        io.IniFilename = nullptr;
        ImGui::StyleColorsDark();
        if (!ImGui_ImplSDL2_InitForOpenGL(_window, _context)) return "the ImGui SDL backend does not start";
        _imguiSdl = true;
        if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return "the ImGui OpenGL backend does not start";
        _imguiGl = true;
        BootTimes::Mark("ImGui backends");
        return {};
    }

    void Close() {
        if (_imguiGl) ImGui_ImplOpenGL3_Shutdown();
        if (_imguiSdl) ImGui_ImplSDL2_Shutdown();
        if (_imgui) ImGui::DestroyContext();
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        if (_sdl) SDL_Quit();
        _imguiGl = _imguiSdl = _imgui = _sdl = false;
        _context = nullptr;
        _window = nullptr;
    }

    SDL_Window* Window() const { return _window; }
    DesktopFonts& Fonts() { return _fonts; }
    bool HasVsync() const { return _vsync; }
    const char* GlVersion() const { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _vsync = false;
    bool _imgui = false;
    bool _imguiSdl = false;
    bool _imguiGl = false;
    DesktopFonts _fonts;
};

// Sleeps to the next frame slot; a loop that fell behind starts counting again instead of rushing.
void WaitForNextFrame(SteadyClock::time_point& slot, int framesPerSecond) {
    if (framesPerSecond <= 0) return;
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    slot += period;
    const auto now = SteadyClock::now();
    if (slot + period < now) {
        slot = now;
        return;
    }
    std::this_thread::sleep_until(slot);
}

// Reads and parses a scenario file; an empty text when it reads, else why not.
std::string ReadScript(const std::filesystem::path& file, std::vector<ScenarioCommand>& commands) {
    ScenarioParseResult parsed = ReadScenarioFile(file, eng::ApplicationSettings::FixedFrameTime);
    if (!parsed.error.empty()) return parsed.error;
    commands = std::move(parsed.commands);
    return {};
}

// One run of the window: the event pump, the game step, the draw and the pictures, once a frame each.
class DesktopLoop {
public:
    DesktopLoop(GameSession& session, DesktopWindow& window, LogHistory& history,
                const DesktopAutomation& automate, std::optional<DesktopScript>& script,
                const std::filesystem::path& textures, eng::SdlAudioOpening& audio)
        : _driver(session.Driver()),
          _audio(audio),
          _world(session.World()),
          _window(window),
          _automate(automate),
          _script(script),
          _logPanel(history),
          _input(_world.Service<eng::Input>()),
          _windowInput(_input),
          _ui(_world.Service<eng::UiTree>()),
          _desktopUi(window.Fonts()),
          _textures(textures) {
        // The renderers' programs compile on first use: while the loading screen covers the window there is
        // no world to draw, and the start-up need not wait for them.
    }

    // Runs until the window closes, the game quits or the automation has what it asked for.
    void Run() {
        _scriptStep = _script && _script->BeforeFrame();
        const auto startTime = SteadyClock::now();
        auto lastFrame = startTime;
        auto frameSlot = startTime;
        while (true) {
            ReportAudio();
            PumpEvents();
            const auto now = SteadyClock::now();
            const float dt =
                std::min(std::chrono::duration<float>(now - lastFrame).count(), kMaximumFrameTime);
            lastFrame = now;
            StepGame(dt);
            // The start-up's steps are short and a drawn frame is not: several go into one frame while it
            // stays short, so the loading screen still draws often and the start-up ends as its work does.
            if (!_script && _uncapped) {
                const auto budget = now + kStartUpFrameBudget;
                while (!_closing && !_driver.QuitRequested() && Starting() && SteadyClock::now() < budget) {
                    const auto at = SteadyClock::now();
                    StepGame(std::min(std::chrono::duration<float>(at - lastFrame).count(), kMaximumFrameTime));
                    lastFrame = at;
                }
            }
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(_window.Window(), &width, &height);
            Draw(width, height, std::chrono::duration<float>(now - startTime).count());
            ++_frames;
            const bool ending = EndOfFrame(width, height);
            SDL_GL_SwapWindow(_window.Window());
            if (_frames == 1) BootTimes::Mark("first frame");
            if (ending) break;
            // Start-up and loading run as fast as their work goes (the loading screen still draws every
            // frame); the frame cap and the vsync come on once play begins.
            const bool starting = Starting();
            if (starting != _uncapped) {
                _uncapped = starting;
                if (_window.HasVsync()) SDL_GL_SetSwapInterval(starting ? 0 : 1);
                frameSlot = SteadyClock::now();
            }
            // A scenario plays as fast as the window draws; its game time is fixed anyway.
            if (!_script && !_uncapped)
                WaitForNextFrame(
                    frameSlot, _driver.IsApplicationPaused() ? kPausedFrameRate : _driver.TargetFrameRate());
        }
        if (_cursorLocked) SDL_SetRelativeMouseMode(SDL_FALSE);
    }

    long long Frames() const { return _frames; }
    void TakePrefetchedSprites(std::filesystem::path folder,
                               std::future<std::vector<eng::SpriteAtlas>> sprites) {
        _desktopUi.TakePrefetchedSprites(std::move(folder), std::move(sprites));
    }

private:
    static bool Starting() {
        return !game::Game::Instance() || !game::Game::Instance()->IsPostStartGameCompleted();
    }

    // Once the sound system has answered: the device runs, or the game plays on, silently, through the
    // recording backend.
    void ReportAudio() {
        if (_audioReported) return;
        switch (_audio.Poll()) {
            case eng::SdlAudioOpening::State::Opening:
                return;
            case eng::SdlAudioOpening::State::Open:
                eng::Log::Info(fmt::format("Audio output open: {}", _audio.Output()->Description()));
                break;
            case eng::SdlAudioOpening::State::Failed:
                eng::Log::Warning(fmt::format("No audio output, the game runs silent: {}", _audio.Error()));
                break;
        }
        _audioReported = true;
        BootTimes::Mark("audio");
    }

    // The window's events: devices to the game (unless a scenario drives it), the window's own state here.
    void PumpEvents() {
        SDL_Event event;
        const bool panelHasPointer = ImGui::GetIO().WantCaptureMouse;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            // A scenario drives the game alone: the window's own devices and focus would make runs differ.
            if (!_script) HandleDevice(event, panelHasPointer);
            switch (event.type) {
                case SDL_QUIT:
                    _closing = true;
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == kLogPanelKey && !event.key.repeat) _logPanel.Toggle();
                    break;
                case SDL_WINDOWEVENT:
                    HandleWindowEvent(event.window.event);
                    break;
                default:
                    break;
            }
        }
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(_window.Window(), &windowWidth, &windowHeight);
        // The UI lays out in window units, as the mouse and the touches arrive.
        _ui.SetScreenSize(eng::Vector2(static_cast<float>(windowWidth), static_cast<float>(windowHeight)));
    }

    void HandleDevice(const SDL_Event& event, bool panelHasPointer) {
        // The mouse on the look area is the desktop's mouse look, not a finger on the look pad; the mouse look
        // yields to the UI where a press would reach a widget.
        const bool lookArea = !panelHasPointer && DesktopLookPad::TakesPress(event, _ui);
        _windowInput.Handle(event, panelHasPointer || lookArea);
        const bool overUi = event.type == SDL_MOUSEBUTTONDOWN && !lookArea &&
                            _ui.IsInteractiveAt(eng::Vector2(static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y)));
        _lookPad.Handle(event, panelHasPointer || overUi, _ui.ScreenSize().y);
        if (event.type == SDL_MOUSEWHEEL && !panelHasPointer) {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            _ui.AddScroll(eng::Vector2(static_cast<float>(x), static_cast<float>(y)),
                          eng::Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
        }
        if (event.type == SDL_TEXTINPUT) _ui.AddTextInput(event.text.text);
    }

    void HandleWindowEvent(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _focusLost = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _focusLost = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                _minimized = false;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                _closing = true;
                break;
            default:
                break;
        }
    }

    void StepGame(float dt) {
        if (_script) {
            // As in a headless run, the scenario's pause is a notice to the game; its frames still run.
            if (_scriptStep && !_closing) {
                _driver.Frame(_script->DeltaTime());
                _script->AfterFrame();
            }
            return;
        }
        // A window in the background is a phone game sent to the background: the game gets no frames.
        _driver.SetApplicationPaused(_focusLost || _minimized);
        _lookPad.BeforeFrame();
        if (!_closing && !_driver.IsApplicationPaused()) _driver.Frame(dt);
        if (_input.IsCursorLocked() != _cursorLocked) {
            _cursorLocked = _input.IsCursorLocked();
            SDL_SetRelativeMouseMode(_cursorLocked ? SDL_TRUE : SDL_FALSE);
        }
    }

    // The world, then the UI tree as it stands (the loading screen is a node of it), then the debug panels.
    void Draw(int width, int height, float seconds) {
        glViewport(0, 0, width, height);
        // The loading screen covers the whole window with its opaque panel: the world under it is not drawn,
        // which on a software renderer is most of what a loading frame would cost.
        const game::MainLoadingScreenSystem* loading = game::MainLoadingScreenSystem::Instance();
        if (loading && loading->IsShown()) {
            glClearColor(0.02f, 0.07f, 0.17f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawUi();
            return;
        }
        const eng::RenderFrame& frame =
            _view.Build(_world, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
        if (frame.hasCamera) {
            if (!_sceneCreated) {
                // A renderer that does not build logs why and draws nothing, as before the first use.
                _scene.Create(_textures);
                _sceneCreated = true;
            }
            _scene.SetTime(seconds);
            const game::Game* game = game::Game::Instance();
            _scene.SetDetail(RenderDetailFor(game ? game->GetQualitySystem() : nullptr));
            _scene.Submit(frame);
        } else {
            // Nothing looks at the world yet: the sea backdrop stands in.
            glClearColor(0.01f, 0.04f, 0.14f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (!_backdropCreated) {
                _backdrop.Create();
                _backdropCreated = true;
            }
            _backdrop.Draw(width, height, seconds);
        }
        DrawUi();
    }

    void DrawUi() {
        _window.Fonts().RebuildIfNeeded();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        _desktopUi.Draw(_ui.BuildDrawList());
        // Developer information, with the log: the windows' titles and the display's corners stay clear.
        if (_logPanel.Expanded()) DrawStatusPanel(_driver.IsApplicationPaused());
        _logPanel.Draw();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    // The pictures asked for, and whether this frame is the last; before the buffers swap.
    bool EndOfFrame(int width, int height) {
        for (const ShotAt& shot : _automate.shots)
            if (shot.frame == _frames) WriteBackBufferPng(shot.file, width, height);
        if (_automate.frames > 0 && _frames >= _automate.frames) _closing = true;
        // The commands due before the next frame run now, so the frame that ends the scenario is its last.
        if (_script && !_closing) {
            _scriptStep = _script->BeforeFrame();
            if (!_scriptStep) _closing = true;
        }
        const bool ending = _closing || _driver.QuitRequested();
        if (ending && !_automate.screenshot.empty()) WriteBackBufferPng(_automate.screenshot, width, height);
        return ending;
    }

    eng::FrameDriver& _driver;
    eng::SdlAudioOpening& _audio;
    bool _audioReported = false;
    eng::World& _world;
    DesktopWindow& _window;
    const DesktopAutomation& _automate;
    std::optional<DesktopScript>& _script;
    eng::gl::SeaBackdrop _backdrop;
    eng::gl::SceneRenderer _scene;
    eng::RenderView _view;
    LogPanel _logPanel;
    eng::Input& _input;
    WindowInput _windowInput;
    DesktopLookPad _lookPad;
    eng::UiTree& _ui;
    DesktopUi _desktopUi;
    std::filesystem::path _textures;
    bool _sceneCreated = false;
    bool _backdropCreated = false;
    bool _scriptStep = false;
    // True while the start-up runs without the frame cap.
    bool _uncapped = false;
    long long _frames = 0;
    bool _focusLost = false;
    bool _minimized = false;
    bool _closing = false;
    bool _cursorLocked = false;
};

}  // namespace

int RunDesktop(const SessionOptions& options) {
    BootTimes::Start();
    const DesktopAutomationResult automation = ReadDesktopAutomationFromEnvironment();
    if (!automation.error.empty()) {
        std::fprintf(stderr, "undersea: %s\n", automation.error.c_str());
        return 2;
    }
    const DesktopAutomation& automate = automation.automation;
    std::vector<ScenarioCommand> commands;
    if (!automate.script.empty()) {
        if (const std::string error = ReadScript(automate.script, commands); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    // Both sinks outlive the session, so the lines of its teardown still reach them.
    LogHistory history;
    StdoutSink out;
    SinkScope historyScope(&history);
    SinkScope outScope(&out);

    GameSession session(options);
    BootTimes::Mark("session");
    if (!session.Boot()) {
        eng::Log::Error("The game scene did not load; see the lines above");
        std::fprintf(stderr, "undersea: the game scene did not load\n");
        return 1;
    }
    eng::FrameDriver& driver = session.Driver();
    BootTimes::Mark("boot scene");
    // The game scene's text is read and parsed while the window opens; its load takes it from there.
    auto& scenes = session.World().Service<eng::SceneManager>();
    for (int index = 1; index < scenes.SceneCount(); ++index) scenes.Prefetch(index);

    // The UI's sprite atlases are decoded meanwhile, for the first frame.
    const std::filesystem::path spriteFolder = options.contentDir / "ui";
    auto sprites =
        std::async(std::launch::async, [spriteFolder] { return eng::LoadSpriteAtlases(spriteFolder); });
    DesktopWindow window;
    std::string windowError = window.StartOpening();
    // The sound system is probed while the window opens; the mixer takes the game's sounds until it answers.
    std::optional<eng::SdlAudioOpening> audioOpening;
    if (windowError.empty()) {
        audioOpening.emplace(session.World().Service<eng::Audio>());
        windowError = window.FinishOpening();
    }
    if (!windowError.empty()) {
        std::fprintf(stderr, "undersea: %s; run with --headless where there is no display\n",
                     windowError.c_str());
        driver.Quit();
        return kNoWindowExitCode;
    }
    eng::Log::Info(fmt::format("Desktop window open: OpenGL {}, vsync {}", window.GlVersion(),
                               window.HasVsync() ? "on" : "off"));
    std::optional<DesktopScript> script;
    if (!automate.script.empty()) {
        // The game step of a scenario, as in a headless run.
        script.emplace(std::move(commands), session, eng::ApplicationSettings::FixedFrameTime);
        eng::Log::Info(fmt::format("Playing the scenario {}", automate.script.string()));
    }

    DesktopLoop loop(session, window, history, automate, script, options.contentDir / "textures",
                     *audioOpening);
    loop.TakePrefetchedSprites(spriteFolder, std::move(sprites));
    loop.Run();
    // Quit sends the notice once; a game that asked to quit has had it already.
    driver.Quit();
    eng::Log::Info(fmt::format("Desktop window closed after {} frames", loop.Frames()));
    if (script && !script->Error().empty()) {
        std::fprintf(stderr, "%s:%s\n", automate.script.string().c_str(), script->Error().c_str());
        return 2;
    }
    return 0;
}

}  // namespace app
