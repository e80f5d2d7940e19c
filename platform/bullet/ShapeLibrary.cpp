#include "platform/bullet/ShapeLibrary.h"

#include <algorithm>
#include <cstring>

namespace platform::bullet {
namespace {

template <class T>
void append(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

std::string ShapeLibrary::keyOf(std::span<const engine::physics::ShapeDesc> shapes) {
    std::string key;
    for (const engine::physics::ShapeDesc& shape : shapes) {
        append(key, shape.type);
        append(key, shape.center);
        append(key, shape.rotation);
        append(key, shape.halfExtents);
        append(key, shape.radius);
        append(key, shape.height);
        append(key, shape.axis);
    }
    return key;
}

void ShapeLibrary::sweepIfGrown() {
    if (shapes_.size() < sweepAt_) return;
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.use_count() == 1; });
    sweepAt_ = std::max(kFirstSweep, 2 * shapes_.size());
}

}  // namespace platform::bullet
