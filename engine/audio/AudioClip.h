#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a name, a length and (for outputs that play it) mono samples.
struct AudioClip {
    std::string name;
    float lengthSeconds = 0.0f;
    int sampleRate = 22050;
    std::vector<float> samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
