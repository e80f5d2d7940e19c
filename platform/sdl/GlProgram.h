#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace platform::sdl {

// A linked vertex + fragment shader pair. Construction throws with the
// compiler's log when the sources do not build (a bug of ours, not the player's).
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const;

private:
    GLuint program_ = 0;
};

}  // namespace platform::sdl
