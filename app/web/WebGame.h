#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace stampede::app {

// The game in a browser page: the desktop's frame (scene, UI, test ads,
// debug overlay) on a canvas that fills the page, a finger or a mouse as the
// pointer, saves kept by the browser, and the page's visibility as the
// phone's leaving and coming back. The browser calls frame() once a display
// refresh.
class WebGame {
public:
    // The saves' folder is ready (platform::web::openBrowserSaves); `problem`
    // is what to tell the player once when they are not kept, or empty.
    static std::unique_ptr<WebGame> open(const std::string& saves, const std::string& problem,
                                         std::ostream& out, std::ostream& err);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    void frame();

    // A scenario-script query on the running game ("coins", "scene", "get
    // GameController.gameStatus"): how `print` shows it, or "error: ...".
    std::string query(const std::string& text);

    // Where a player would touch a control: the centre of the UI element at
    // a scene path, or of the full-screen ad's close button for "ad close",
    // as "X Y" in CSS pixels of the page; "none" when it is not drawn.
    std::string where(const std::string& path);

private:
    struct Parts;
    explicit WebGame(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace stampede::app
