#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/TraceListener.h"

namespace engine {
namespace {

AudioOutput::Voice start(const AudioClipPtr& clip, float volume, bool loop) {
    Runtime& runtime = Runtime::current();
    for (TraceListener* listener : runtime.traceListeners()) {
        listener->soundStarted(clip ? clip->name : std::string(), volume, loop);
    }
    return runtime.audio().play(clip, volume, loop);
}

}  // namespace

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (playing_) Runtime::current().audio().setVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!clip) return;
    Stop();
    voice_ = start(clip, volume_, loop);
    playing_ = true;
    endsAt_ = Runtime::current().time().realtimeSinceStartup + clip->lengthSeconds;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    start(oneShot, volume_ * volumeScale, false);
}

void AudioSource::Stop() {
    if (playing_) Runtime::current().audio().stop(voice_);
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    return playing_ && (loop || Runtime::current().time().realtimeSinceStartup < endsAt_);
}

// Playing follows being enabled, so a disabled source stays silent.
void AudioSource::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
