#pragma once

namespace eng::gl {

// The sea behind everything: surface light at the top fading to deep blue, with slow light shafts.
// Needs a current GL 3.3 core context for its whole life.
class SeaBackdrop {
public:
    SeaBackdrop() = default;
    ~SeaBackdrop();
    SeaBackdrop(const SeaBackdrop&) = delete;
    SeaBackdrop& operator=(const SeaBackdrop&) = delete;

    // False (with a log line) when the shaders do not build.
    bool Create();
    void Draw(int width, int height, float seconds);

private:
    unsigned _program = 0;
    unsigned _vertexArray = 0;
    int _timeLocation = -1;
    int _aspectLocation = -1;
};

}  // namespace eng::gl
