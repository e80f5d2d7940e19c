#include "platform/sdl/Browser.h"

#include <SDL.h>

#include <ostream>

namespace platform::sdl {

void Browser::openNew(const std::vector<std::string>& asked, std::ostream& out, std::ostream& err) {
    for (; opened_ < asked.size(); ++opened_) {
        const std::string& url = asked[opened_];
        if (SDL_OpenURL(url.c_str()) == 0) {
            out << "stampede: opened " << url << " in the browser\n";
        } else {
            err << "stampede: cannot open " << url << ": " << SDL_GetError() << '\n';
        }
    }
}

}  // namespace platform::sdl
