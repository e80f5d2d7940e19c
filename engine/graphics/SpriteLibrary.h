#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/graphics/Sprite.h"

namespace engine::graphics {

// The sprites UI images name (`Image::sprite`), registered by the game's
// content when it starts; one per runtime, kept across scene loads.
class SpriteLibrary {
public:
    // Replaces a sprite of the same name.
    void add(Sprite sprite);
    // Null for a name nobody registered.
    const Sprite* find(std::string_view name) const;
    // As find, and a name nobody registered says so in the error log, once
    // for each name: the image then draws as its plain colour.
    const Sprite* lookUp(std::string_view name);
    std::size_t size() const { return sprites_.size(); }

private:
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine::graphics
