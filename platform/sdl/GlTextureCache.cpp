#include "platform/sdl/GlTextureCache.h"

#include <GLES3/gl3.h>

#include "engine/graphics/Texture.h"
#include "platform/sdl/RenderStats.h"

namespace platform::sdl {

GlTextureCache::~GlTextureCache() {
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
}

unsigned int GlTextureCache::idFor(const std::shared_ptr<engine::graphics::Texture>& texture) {
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.id != 0 && gpu.version == texture->version() && !gpu.source.expired()) return gpu.id;
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    gpu.source = texture;
    gpu.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // Tiled surfaces are seen far off and small: their smaller copies keep
    // them from shimmering and the look-ups from roaming the whole texture.
    const bool tiled = edges_ == Edges::Repeat;
    if (tiled) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tiled ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    ++renderStats().textureUploads;
    return gpu.id;
}

unsigned int GlTextureCache::idOf(const engine::graphics::Texture* texture) const {
    const auto it = textures_.find(texture);
    return it != textures_.end() ? it->second.id : 0;
}

void GlTextureCache::prune() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

}  // namespace platform::sdl
