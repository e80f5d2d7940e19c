#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

// Plays a clip at a volume, once or looped.
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float volume);

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();
    // A looped clip plays until stopped; a one-off until its length has passed.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1.0f;
    AudioOutput::Voice voice_ = 0;
    double endsAt_ = 0.0;
    bool playing_ = false;
};

}  // namespace engine
