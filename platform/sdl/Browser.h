#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform::sdl {

// The system's web browser, for the addresses the game opens (the store page
// of "Rate us"): each address asked for since the last call is handed to the
// desktop's URL opener once and named on `out` (on `err` when it cannot be).
class Browser {
public:
    // `asked` is every address the game has asked for so far, oldest first.
    void openNew(const std::vector<std::string>& asked, std::ostream& out, std::ostream& err);

private:
    std::size_t opened_ = 0;
};

}  // namespace platform::sdl
