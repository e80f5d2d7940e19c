#include "engine/animation/UiClips.h"

#include <algorithm>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"

namespace engine::animation {
namespace {

// Poses the part for a time; the clip, which the animator keeps, holds the values.
class PoseBinding final : public ClipBinding {
public:
    explicit PoseBinding(std::function<void(float)> pose) : pose_(std::move(pose)) {}
    void apply(float seconds) override { pose_(seconds); }

private:
    std::function<void(float)> pose_;
};

// A clip on an object without the part it animates does nothing, once said.
class NoBinding final : public ClipBinding {
public:
    void apply(float) override {}
};

template <class T>
T* requirePart(GameObject& root, const char* clip, const char* part) {
    T* found = root.GetComponent<T>();
    if (found == nullptr) {
        Debug::LogError(std::string(clip) + " on '" + root.path() + "' needs a " + part +
                        "; it does nothing");
    }
    return found;
}

}  // namespace

float UiClip::progress(float seconds) const {
    if (duration <= 0.0f) return 1.0f;
    const float t = std::clamp(seconds / duration, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::unique_ptr<ClipBinding> SlideClip::bind(GameObject& root) const {
    auto* layout = requirePart<RectLayout>(root, "slide clip", "RectLayout");
    if (layout == nullptr) return std::make_unique<NoBinding>();
    return std::make_unique<PoseBinding>(
        [this, layout](float s) { layout->offset = from + (to - from) * progress(s); });
}

std::unique_ptr<ClipBinding> FadeClip::bind(GameObject& root) const {
    auto* group = requirePart<CanvasGroup>(root, "fade clip", "CanvasGroup");
    if (group == nullptr) return std::make_unique<NoBinding>();
    return std::make_unique<PoseBinding>(
        [this, group](float s) { group->alpha = from + (to - from) * progress(s); });
}

std::unique_ptr<ClipBinding> ScaleClip::bind(GameObject& root) const {
    Transform* transform = &root.transform();
    return std::make_unique<PoseBinding>(
        [this, transform](float s) { transform->localScale = from + (to - from) * progress(s); });
}

}  // namespace engine::animation
