#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace engine::graphics {
class Texture;
}

namespace platform::sdl {

// The engine's textures on the GPU: each goes up once, and again only when
// its pixels change; textures nobody holds any more are let go by prune().
class GlTextureCache {
public:
    enum class Edges { Repeat, Clamp };
    explicit GlTextureCache(Edges edges) : edges_(edges) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL name of the texture, uploading it first when new or changed.
    unsigned int idFor(const std::shared_ptr<engine::graphics::Texture>& texture);
    // The GL name of a texture already uploaded; 0 when it is not.
    unsigned int idOf(const engine::graphics::Texture* texture) const;
    void prune();

private:
    struct GpuTexture {
        std::weak_ptr<engine::graphics::Texture> source;
        std::uint64_t version = 0;
        unsigned int id = 0;
    };
    Edges edges_;
    std::map<const engine::graphics::Texture*, GpuTexture> textures_;
};

}  // namespace platform::sdl
