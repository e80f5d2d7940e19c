#pragma once

#include "platform/sdl/Screenshot.h"

struct SDL_Window;

namespace platform::sdl {

// The game's icon, drawn from shapes at any size: a bull's head with white
// horns on an orange disc. The window shows it, and the install puts it
// beside the desktop entry.
Pixels drawIcon(int size);
void setWindowIcon(SDL_Window* window);

}  // namespace platform::sdl
