#pragma once

#include <string>
#include <vector>

namespace eng {

class FieldVisitor;

// One voice of a generated sound: a wave (optionally stepping through notes), shaped by an envelope.
struct SoundLayer {
    // "sine", "triangle", "square", "saw" or "noise".
    std::string _wave = "sine";
    float _frequency = 440.0f;
    // A sweep towards this frequency over each note; 0 keeps the pitch.
    float _frequencyEnd = 0.0f;
    // Semitones above _frequency, one per _noteLength, cycling; empty is one note the whole layer long.
    std::vector<float> _notes;
    float _noteLength = 0.25f;
    // Where in the clip the layer sounds; a duration of 0 runs to the end.
    float _start = 0.0f;
    float _duration = 0.0f;
    // Per note: a linear rise, an exponential fall (per second, 0 holds) and a linear tail.
    float _attack = 0.005f;
    float _decay = 0.0f;
    float _release = 0.01f;
    float _tremolo = 0.0f;
    float _tremoloDepth = 0.0f;
    // One-pole low pass from 0 (open) towards 1 (dark), for rumbles and surf.
    float _smooth = 0.0f;
    float _gain = 0.3f;
    int _seed = 1;

    void VisitFields(FieldVisitor& visitor);
};

// Mono samples in -1..1 at `sampleRate`, the sum of the layers; the same recipe gives the same samples.
std::vector<float> GenerateSound(const std::vector<SoundLayer>& layers, float length, int sampleRate);

}  // namespace eng
