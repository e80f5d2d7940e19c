#pragma once

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "engine/ui/CanvasGroup.h"

namespace stampede {

// The rate-us pop-up, shown and hidden by its opacity alone.
class RateUsController : public engine::SingleInstance<RateUsController> {
public:
    engine::Ref<engine::CanvasGroup> containerGO;

    void display();
    void hide();
};

}  // namespace stampede
