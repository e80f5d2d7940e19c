#include "engine/graphics/SpriteLibrary.h"

#include "engine/Log.h"

namespace engine::graphics {

void SpriteLibrary::add(Sprite sprite) {
    std::string name = sprite.name;
    sprites_.insert_or_assign(std::move(name), std::move(sprite));
}

const Sprite* SpriteLibrary::find(std::string_view name) const {
    const auto it = sprites_.find(name);
    return it != sprites_.end() && it->second.texture ? &it->second : nullptr;
}

const Sprite* SpriteLibrary::lookUp(std::string_view name) {
    if (const Sprite* sprite = find(name)) return sprite;
    if (reported_.emplace(name).second)
        Debug::LogError("no sprite named '" + std::string(name) + "'; its images draw as plain rectangles");
    return nullptr;
}

}  // namespace engine::graphics
