#pragma once

namespace platform::sdl {

// Keeps the GL driver's libraries (Mesa's DRI driver, LLVM behind llvmpipe,
// EGL's vendor library) loaded for the rest of the process once a context has
// been made: a second window (a render test, a screenshot after the game)
// then starts without reloading them, and the leak checker of a sanitized
// build can still name their one-off allocations, which we do not own.
void keepGlDriverLoaded();

}  // namespace platform::sdl
