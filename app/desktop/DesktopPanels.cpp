/*
 * Draws two ImGui overlays: a status box read afresh from the running game on each call, and a log
 * strip that folds down to its title bar. Toggle only records the wish to fold or unfold, and the
 * next Draw applies it. Both set position and size before Begin and call End whatever Begin
 * returned, as ImGui requires.
 */
#include "app/desktop/DesktopPanels.h"

#include <imgui.h>

#include <cstdio>
#include <string_view>

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "app/desktop/LogHistory.h"

namespace app {

namespace {

constexpr ImGuiWindowFlags kFixedPanel =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;

ImVec4 LevelColour(eng::LogLevel level) {
    switch (level) {
        case eng::LogLevel::Info:
            return ImVec4(0.82f, 0.88f, 0.92f, 1.0f);
        case eng::LogLevel::Warning:
            return ImVec4(1.0f, 0.82f, 0.35f, 1.0f);
        case eng::LogLevel::Error:
            return ImVec4(1.0f, 0.45f, 0.42f, 1.0f);
    }
    // Reached only by a value outside the three levels, which then shows in white.
    return ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void DrawStatusPanel(bool applicationPaused) {
    // Top centre: the heads-up display holds the corners.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of 0.5, 0 puts the middle of the panel's top edge on the given point, so it stays
    // centred as its text grows.
    ImGui::SetNextWindowPos(
        ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f, viewport->WorkPos.y + 12.0f),
        ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    if (ImGui::Begin("Undersea", nullptr, kFixedPanel | ImGuiWindowFlags_AlwaysAutoResize)) {
        const game::Game* game = game::Game::Instance();
        if (!game) {
            ImGui::TextUnformatted("The game is not running");
        } else {
            const game::GameplaySwitchingSystem* switching = game->GetGameplaySwitchingSystem();
            const std::string_view mode = game::GameplayTypeName(switching ? switching->ActiveGameplayType()
                                                                           : game::GameplayType::Unknown);
            // A string_view need not end in a zero byte, so its length goes along as the
            // precision.
            ImGui::Text("Gameplay: %.*s", static_cast<int>(mode.size()), mode.data());
            ImGui::Text("Gameplay paused: %s", game->IsGameplayPaused() ? "yes" : "no");
            ImGui::Text("Privacy policy: %s", game->IsPrivacyPolicyAccepted() ? "accepted" : "not accepted");
        }
        if (applicationPaused) ImGui::TextColored(ImVec4(1.0f, 0.82f, 0.35f, 1.0f), "Application paused");
        ImGui::Text("%.0f fps", static_cast<double>(ImGui::GetIO().Framerate));
    }
    ImGui::End();
}

void LogPanel::Toggle() {
    _expanded = !_expanded;
    _collapseChanged = true;
}

void LogPanel::Draw() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = viewport->WorkSize.y * 0.3f;
    // In a work area 1000 high the open panel is 300 high and starts at 700. Folded, it starts one
    // title bar above the bottom edge, so the bar stays in sight.
    const float y = _expanded ? viewport->WorkPos.y + viewport->WorkSize.y - height
                              : viewport->WorkPos.y + viewport->WorkSize.y - ImGui::GetFrameHeight();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, y));
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, height));
    ImGui::SetNextWindowBgAlpha(0.75f);
    // Applied only after a change: set on each frame, it would undo a click on the title bar's
    // arrow. The flag starts true, so the first Draw folds the window.
    if (_collapseChanged) {
        ImGui::SetNextWindowCollapsed(!_expanded);
        _collapseChanged = false;
    }
    const std::size_t count = _history.Count();
    char title[64];
    // ImGui takes the window's identity from "###log" alone, so the changing count does not make a
    // new window.
    std::snprintf(title, sizeof title, "Log (%zu lines, F1)###log", count);
    const bool open = ImGui::Begin(title, nullptr, kFixedPanel);
    // The title bar's arrow collapses it too; keep the key in step with it.
    _expanded = !ImGui::IsWindowCollapsed();
    if (open) {
        const std::uint64_t written = _history.Written();
        // Taken before the lines are drawn: true when the view stood within a pixel of the end.
        const bool follow = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
        ImGuiListClipper clipper;
        // The clipper asks only for the rows in view, so a long history costs little to draw.
        clipper.Begin(static_cast<int>(count));
        while (clipper.Step()) {
            _history.ForRange(static_cast<std::size_t>(clipper.DisplayStart),
                              static_cast<std::size_t>(clipper.DisplayEnd), [](const LogHistory::Line& line) {
                                  const std::string_view level = eng::LogLevelName(line.level);
                                  ImGui::TextColored(LevelColour(line.level), "%-7.*s %s",
                                                     static_cast<int>(level.size()), level.data(),
                                                     line.text.c_str());
                              });
        }
        clipper.End();
        // Scrolls down only when lines have arrived and the view was already at the end, so a
        // reader who scrolled up keeps their place.
        if (written != _seenWritten && follow) ImGui::SetScrollHereY(1.0f);
        _seenWritten = written;
    }
    ImGui::End();
}

}  // namespace app
