#include "platform/sdl/SceneRenderer.h"

#include <GLES3/gl3.h>

namespace platform::sdl {

void SceneRenderer::draw(glm::ivec2 windowSize) {
    glViewport(0, 0, windowSize.x, windowSize.y);
    glClearColor(kDefaultClearColor.r, kDefaultClearColor.g, kDefaultClearColor.b, kDefaultClearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform::sdl
