#pragma once

#include <cstdint>
#include <deque>

namespace eng {

// The random source code receives rather than creates, so a seed replays a whole run.
class Random {
public:
    virtual ~Random() = default;
    // Whole number from minInclusive to maxExclusive - 1; minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Real number from min to max, both bounds possible.
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // Real number from 0 to 1, both bounds possible.
    virtual float Value() = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed = 1);
    void Reseed(std::uint64_t seed);

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override;

    std::uint64_t NextBits();

private:
    std::uint64_t _state[4];
};

// Hands out queued values in order, for tests that pin what the game draws; falls back to the low bound.
class ScriptedRandom final : public Random {
public:
    void PushInt(int value) { _ints.push_back(value); }
    void PushFloat(float value) { _floats.push_back(value); }

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override { return Range(0.0f, 1.0f); }

    int IntDraws() const { return _intDraws; }

private:
    std::deque<int> _ints;
    std::deque<float> _floats;
    int _intDraws = 0;
};

}  // namespace eng
