/*
 * Appends a voice and a text line for each Start, then applies later calls to the voice while it
 * is live. No time is tracked: a voice counts as live until Stop, even if its clip would have run
 * out.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <fmt/format.h>

namespace eng {

namespace {
// A long headless run keeps only its recent history.
constexpr std::size_t kKept = 4096;

// Cuts only at 8192 items, down to the newest 4096, so the cost of shifting is spread over many
// appends. Pointers into the list do not survive it.
template <class T>
void Trim(std::vector<T>& items) {
    if (items.size() >= 2 * kKept)
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(kKept));
}
}  // namespace

void RecordingAudioBackend::Start(const VoiceStart& voice) {
    // Trimming after emplace_back would shift the items under the kept reference.
    Trim(_voices);
    Trim(_requests);
    Voice& kept = _voices.emplace_back();
    kept.id = voice.id;
    // The request holds string views, so the text is copied to outlive the caller's strings.
    kept.source = voice.source;
    kept.clip = voice.clip;
    kept.volume = voice.volume;
    kept.loop = voice.loop;
    kept.offset = voice.offset;
    kept.spatial = voice.spatial;
    kept.position = voice.position;
    _requests.push_back(fmt::format("Start {} {} volume={} loop={} offset={}", kept.source, kept.clip,
                                    kept.volume, kept.loop ? 1 : 0, kept.offset));
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    if (Voice* kept = FindLive(voice)) {
        kept->stopped = true;
        _requests.push_back(fmt::format("Stop {} {}", kept->source, kept->clip));
    }
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* kept = FindLive(voice)) {
        kept->volume = volume;
        // Volume changes alone can grow this list without a Start to trim it.
        Trim(_requests);
        _requests.push_back(fmt::format("Volume {} {} {}", kept->source, kept->clip, volume));
    }
}

void RecordingAudioBackend::SetPosition(VoiceId voice, Vector3 position) {
    // Updates the voice but adds no request line.
    if (Voice* kept = FindLive(voice)) kept->position = position;
}

void RecordingAudioBackend::SetListener(Vector3 position, Vector3) {
    _hasListener = true;
    _listener = position;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) const {
    for (const Voice& kept : _voices)
        if (kept.id == voice) return &kept;
    return nullptr;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::FindLive(VoiceId voice) {
    for (Voice& kept : _voices)
        if (kept.id == voice && !kept.stopped) return &kept;
    return nullptr;
}

void RecordingAudioBackend::Clear() {
    _voices.clear();
    _requests.clear();
}

}  // namespace eng
