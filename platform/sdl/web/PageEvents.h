#pragma once

namespace platform::sdl {

class InputRouter;
class Window;

// Takes every pending SDL event of the page: the player's mouse, fingers and
// keys go to the router in drawable pixels (SDL gives the mouse in CSS
// pixels, fingers as fractions). Leaving and coming back is the page's
// visibility (platform/web/PageLifecycle), so focus changes mean nothing
// here, and a page is never quit from inside.
void pumpPageEvents(const Window& window, InputRouter& router);

// Keeps the canvas the size of the browser's window, at the device's pixel
// ratio, through resizes and rotations.
void fitCanvasToPage(Window& window);

}  // namespace platform::sdl
