/*
 * Provides two random sources: one computes draws from four state words filled from a seed, the
 * other plays back queued values. Seeded draws go through NextBits, which advances the state one
 * step, so the number and order of draws decide what comes later.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
// The four outputs for one seed differ, so even seed 0 cannot leave the state all zero, which the
// generator could never get out of.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) {
    __extension__ using U128 = unsigned __int128;
    return static_cast<std::uint64_t>((static_cast<U128>(a) * b) >> 64);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    // k must be 1 to 63, as a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
    Reseed(seed);
}

void SeededRandom::Reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& word : _state) word = SplitMix(x);
}

// xoshiro256**: fast, good enough for gameplay, identical on every machine.
std::uint64_t SeededRandom::NextBits() {
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so the state does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the span of the full int range does not fit an int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw uniform enough without a division.
    const std::uint64_t draw = MulHigh(NextBits(), span);
    // For Range(1, 7) the span is 6; bits of 2^63 give draw 3 and result 4.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw));
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float SeededRandom::Value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    // Counted even when the queue is empty.
    ++_intDraws;
    if (_ints.empty()) return minInclusive;
    int value = _ints.front();
    _ints.pop_front();
    return value;
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
    if (_floats.empty()) return minInclusive;
    float value = _floats.front();
    _floats.pop_front();
    return value;
}

}  // namespace eng
