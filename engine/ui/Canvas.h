#pragma once

#include "engine/Component.h"

namespace engine {

// A screen-space canvas. Disabling the component only stops drawing and
// input on it; the objects below keep running.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    // A full-screen canvas (an overlay) that takes every pointer press while
    // it shows, so controls of canvases below it cannot be pressed.
    bool blocksInputBelow = false;
};

}  // namespace engine
