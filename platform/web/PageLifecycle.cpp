#include "platform/web/PageLifecycle.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/Application.h"

namespace platform::web {
namespace {

// docs/decisions.md, "In a browser, leaving is the tab being hidden".
// Runs even while the tab is hidden and no frame comes: the pause is asked
// for at once and told with the next frame.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent*, void* self) {
    static_cast<PageLifecycle*>(self)->update();
    return EM_FALSE;
}

}  // namespace

PageLifecycle::PageLifecycle(std::function<bool()> keepPaused) : keepPaused_(std::move(keepPaused)) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, visibilityChanged);
    update();
}

PageLifecycle::~PageLifecycle() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

void PageLifecycle::update() {
    EmscriptenVisibilityChangeEvent visibility{};
    emscripten_get_visibility_status(&visibility);
    changed(visibility.hidden != 0);
}

void PageLifecycle::changed(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden_) {
        engine::Application::requestPause(true);
    } else if (!keepPaused_ || !keepPaused_()) {
        engine::Application::requestPause(false);
    }
}

}  // namespace platform::web
