#pragma once

#include <cstdint>

namespace app {

class LogHistory;

// A corner panel with what the game is doing: gameplay mode, gameplay pause, privacy policy.
void DrawStatusPanel(bool applicationPaused);

// The last log lines along the bottom of the window; starts collapsed to its title bar, F1 toggles it.
class LogPanel {
public:
    explicit LogPanel(const LogHistory& history) : _history(history) {}

    void Toggle();
    bool Expanded() const { return _expanded; }
    void Draw();

private:
    const LogHistory& _history;
    bool _expanded = false;  // the heads-up display needs the bottom of the window; F1 opens it
    bool _collapseChanged = true;
    std::uint64_t _seenWritten = 0;
};

}  // namespace app
