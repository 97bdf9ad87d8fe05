/*
 * Renders layers into one mono buffer: GenerateSound sizes it, AddLayer adds each layer on top,
 * and the sum is clamped at the end. A sample passes through pitch, Wave, a smoothing filter and
 * the envelope. Attack, decay, release and glide restart with each note, while phase, filter and
 * tremolo run on through the layer. Noise comes from the layer's seed, so the same recipe gives
 * the same sound again.
 */
#include "engine/audio/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/content/FieldVisitor.h"

namespace eng {

void SoundLayer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_wave", _wave);
    visitor.Field("_frequency", _frequency);
    visitor.Field("_frequencyEnd", _frequencyEnd);
    visitor.Field("_notes", _notes);
    visitor.Field("_noteLength", _noteLength);
    visitor.Field("_start", _start);
    visitor.Field("_duration", _duration);
    visitor.Field("_attack", _attack);
    visitor.Field("_decay", _decay);
    visitor.Field("_release", _release);
    visitor.Field("_tremolo", _tremolo);
    visitor.Field("_tremoloDepth", _tremoloDepth);
    visitor.Field("_smooth", _smooth);
    visitor.Field("_gain", _gain);
    visitor.Field("_seed", _seed);
}

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Phase counts cycles and only its fraction matters. The noise state belongs to the caller and
// advances with each noise sample.
double Wave(const std::string& wave, double phase, std::uint32_t& noise) {
    const double t = phase - std::floor(phase);
    if (wave == "square") return t < 0.5 ? 1.0 : -1.0;
    if (wave == "saw") return 2.0 * t - 1.0;
    if (wave == "triangle") return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
    if (wave == "noise") {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<double>(noise) / 2147483647.5 - 1.0;
    }
    // An unknown wave name also ends up here, as a sine.
    return std::sin(kTwoPi * t);
}

void AddLayer(const SoundLayer& layer, float length, int sampleRate, std::vector<float>& out) {
    const double rate = sampleRate;
    const double start = std::clamp<double>(layer._start, 0.0, length);
    // A duration of 0 or less runs to the end of the sound.
    const double end = layer._duration > 0.0f ? std::min<double>(length, start + layer._duration) : length;
    if (end <= start) return;
    const bool stepped = !layer._notes.empty() && layer._noteLength > 0.0f;
    const double noteLength = stepped ? layer._noteLength : end - start;
    // Adding 1 keeps seed 0 from giving a zero state, which the shifts in Wave would never leave.
    std::uint32_t noise = static_cast<std::uint32_t>(layer._seed) * 2654435761u + 1u;
    const double smooth = std::clamp<double>(layer._smooth, 0.0, 0.999);
    double filtered = 0.0;
    double phase = 0.0;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto last = std::min(out.size(), static_cast<std::size_t>(end * rate));
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i) / rate - start;
        const auto noteIndex = static_cast<std::size_t>(t / noteLength);
        const double inNote = t - static_cast<double>(noteIndex) * noteLength;
        // The last note may be cut short: 0.4 second notes in a 1 second layer leave 0.2 for the
        // third, and its glide and release must fit in that.
        const double noteEnd =
            std::min(noteLength, end - start - static_cast<double>(noteIndex) * noteLength);
        double frequency = layer._frequency;
        // Notes are semitone offsets and the list repeats: 12 turns 440 Hz into 880.
        if (stepped) frequency *= std::pow(2.0, layer._notes[noteIndex % layer._notes.size()] / 12.0);
        if (layer._frequencyEnd > 0.0f) {
            // Each note keeps the layer's glide ratio: for 440 to 220, a note of 12 glides from
            // 880 to 440.
            const double end =
                stepped ? frequency * layer._frequencyEnd / layer._frequency : layer._frequencyEnd;
            frequency += (end - frequency) * (inNote / noteEnd);
        }
        // Summing the phase keeps the wave continuous while the pitch changes; computing it from
        // the time would make it jump.
        phase += frequency / rate;
        double value = Wave(layer._wave, phase, noise);
        // A higher smooth value dulls the sound more; 0 leaves it as it is.
        filtered = smooth * filtered + (1.0 - smooth) * value;
        value = filtered;
        double envelope = 1.0;
        if (layer._attack > 0.0f && inNote < layer._attack) envelope = inNote / layer._attack;
        if (layer._decay > 0.0f) envelope *= std::exp(-layer._decay * inNote);
        const double tail = noteEnd - inNote;
        if (layer._release > 0.0f && tail < layer._release) envelope *= std::max(0.0, tail / layer._release);
        // The factor swings between 1 and 1 - depth, so a depth of 0.5 never goes below half.
        if (layer._tremolo > 0.0f)
            envelope *= 1.0 - layer._tremoloDepth * 0.5 * (1.0 + std::sin(kTwoPi * layer._tremolo * t));
        out[i] += static_cast<float>(value * envelope * layer._gain);
    }
}

}  // namespace

std::vector<float> GenerateSound(const std::vector<SoundLayer>& layers, float length, int sampleRate) {
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0.0f) || sampleRate <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(length) * sampleRate), 0.0f);
    for (const SoundLayer& layer : layers) AddLayer(layer, length, sampleRate, out);
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
    return out;
}

}  // namespace eng
