#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundGenerator.h"
#include "engine/scene/Component.h"

namespace eng {

// Mono samples a backend plays; shared, so a voice keeps them after the clip's object is gone.
struct AudioSamples {
    int sampleRate = 0;
    std::vector<float> samples;
};

// A sound as content holds it: named by its object, a length in seconds and the recipe our generator
// makes it from. The samples are made only when a backend asks, so headless runs never build them.
class AudioClip : public Component {
    ENG_COMPONENT("AudioClip")
    float _length = 1.0f;
    std::vector<SoundLayer> _layers;

public:
    static constexpr int kSampleRate = 22050;

    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Name() const;
    float Length() const { return _length; }
    void SetLength(float seconds) { _length = seconds; }
    const std::vector<SoundLayer>& Layers() const { return _layers; }
    void SetLayers(std::vector<SoundLayer> layers);

    std::shared_ptr<const AudioSamples> Samples() const;

private:
    mutable std::shared_ptr<const AudioSamples> _samples;
};

}  // namespace eng
