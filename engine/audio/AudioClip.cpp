/*
 * Builds a clip's samples on the first request and hands the same shared buffer to later callers
 * until the layers are replaced.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace eng {

void AudioClip::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_length", _length);
    visitor.Field("_layers", _layers);
}

const std::string& AudioClip::Name() const {
    return Object().Name();
}

void AudioClip::SetLayers(std::vector<SoundLayer> layers) {
    _layers = std::move(layers);
    // The next Samples call rebuilds from the new recipe; voices holding the old buffer keep it.
    _samples.reset();
}

std::shared_ptr<const AudioSamples> AudioClip::Samples() const {
    if (!_samples) {
        auto made = std::make_shared<AudioSamples>();
        made->sampleRate = kSampleRate;
        made->samples = GenerateSound(_layers, _length, kSampleRate);
        _samples = std::move(made);
    }
    return _samples;
}

}  // namespace eng
