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
#include <string>
#include <thread>

#include <fmt/format.h>

#include "app/desktop/DesktopAutomation.h"
#include "app/desktop/DesktopPanels.h"
#include "app/desktop/LogHistory.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SeaBackdrop.h"
#include "engine/core/Log.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A long hitch (a breakpoint, a dragged window) must not reach the game as one huge step.
constexpr float kMaximumFrameTime = 0.1f;
// While the application is paused nothing moves; redraw just often enough to stay responsive.
constexpr int kPausedFrameRate = 10;

class StdoutSink final : public eng::LogSink {
public:
    void Write(eng::LogLevel level, std::string_view text) override {
        std::string line = fmt::format("{} {}\n", eng::LogLevelName(level), text);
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

    // An empty text when the window is up; otherwise why it is not.
    std::string Open() {
        // Video only: a machine without a sound card must still run the game.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fmt::format("SDL video does not start: {}", SDL_GetError());
        _sdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("Undersea", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) return fmt::format("no window: {}", SDL_GetError());
        _context = SDL_GL_CreateContext(_window);
        if (!_context) return fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_GL_MakeCurrent(_window, _context);
        _vsync = SDL_GL_SetSwapInterval(1) == 0;

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        _imgui = true;
        ImGuiIO& io = ImGui::GetIO();
        // Panel layout is fixed by the game; nothing to remember between runs, and no stray file in the cwd.
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        ImFontConfig title;
        title.SizePixels = 52.0f;
        _titleFont = io.Fonts->AddFontDefault(&title);
        ImFontConfig heading;
        heading.SizePixels = 26.0f;
        _headingFont = io.Fonts->AddFontDefault(&heading);
        ImGui::StyleColorsDark();
        if (!ImGui_ImplSDL2_InitForOpenGL(_window, _context)) return "the ImGui SDL backend does not start";
        _imguiSdl = true;
        if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return "the ImGui OpenGL backend does not start";
        _imguiGl = true;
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
    ImFont* TitleFont() const { return _titleFont; }
    ImFont* HeadingFont() const { return _headingFont; }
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
    ImFont* _titleFont = nullptr;
    ImFont* _headingFont = nullptr;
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

}  // namespace

int RunDesktop(const SessionOptions& options) {
    const DesktopAutomationResult automation = ReadDesktopAutomationFromEnvironment();
    if (!automation.error.empty()) {
        std::fprintf(stderr, "undersea: %s\n", automation.error.c_str());
        return 2;
    }

    // Both sinks outlive the session, so the lines of its teardown still reach them.
    LogHistory history;
    StdoutSink out;
    SinkScope historyScope(&history);
    SinkScope outScope(&out);

    GameSession session(options);
    if (!session.Boot()) {
        eng::Log::Error("The game scene did not load; see the lines above");
        std::fprintf(stderr, "undersea: the game scene did not load\n");
        return 1;
    }
    eng::FrameDriver& driver = session.Driver();

    DesktopWindow window;
    if (const std::string error = window.Open(); !error.empty()) {
        std::fprintf(stderr, "undersea: %s; run with --headless where there is no display\n", error.c_str());
        driver.Quit();
        return kNoWindowExitCode;
    }
    eng::Log::Info(fmt::format("Desktop window open: OpenGL {}, vsync {}", window.GlVersion(),
                               window.HasVsync() ? "on" : "off"));
    SeaBackdrop backdrop;
    backdrop.Create();
    LogPanel logPanel(history);

    const auto startTime = SteadyClock::now();
    auto lastFrame = startTime;
    auto frameSlot = startTime;
    long long frames = 0;
    bool focusLost = false;
    bool minimized = false;
    bool closing = false;
    while (true) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            switch (event.type) {
                case SDL_QUIT:
                    closing = true;
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) logPanel.Toggle();
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            focusLost = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            focusLost = false;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimized = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            minimized = false;
                            break;
                        case SDL_WINDOWEVENT_CLOSE:
                            closing = true;
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }
        // A window in the background is a phone game sent to the background: the game gets no frames.
        driver.SetApplicationPaused(focusLost || minimized);

        const auto now = SteadyClock::now();
        const float dt = std::min(std::chrono::duration<float>(now - lastFrame).count(), kMaximumFrameTime);
        lastFrame = now;
        if (!closing && !driver.IsApplicationPaused()) driver.Frame(dt);

        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window.Window(), &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.01f, 0.04f, 0.14f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        backdrop.Draw(width, height, std::chrono::duration<float>(now - startTime).count());

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        if (IsLoadingScreenShown()) {
            DrawLoadingPanel(window.TitleFont(), window.HeadingFont());
        } else {
            DrawStatusPanel(driver.IsApplicationPaused());
        }
        logPanel.Draw();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        ++frames;
        if (automation.automation.frames > 0 && frames >= automation.automation.frames) closing = true;
        const bool ending = closing || driver.QuitRequested();
        if (ending && !automation.automation.screenshot.empty())
            WriteBackBufferPng(automation.automation.screenshot, width, height);
        SDL_GL_SwapWindow(window.Window());
        if (ending) break;
        WaitForNextFrame(frameSlot,
                         driver.IsApplicationPaused() ? kPausedFrameRate : driver.TargetFrameRate());
    }
    // Quit sends the notice once; a game that asked to quit has had it already.
    driver.Quit();
    eng::Log::Info(fmt::format("Desktop window closed after {} frames", frames));
    return 0;
}

}  // namespace app
