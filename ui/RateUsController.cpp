#include "ui/RateUsController.h"

#include "engine/Registry.h"

namespace stampede {

void RateUsController::display() { containerGO->alpha = 1.0f; }
void RateUsController::hide() { containerGO->alpha = 0.0f; }

ENGINE_REGISTER_AS(RateUsController, "RateUsController") {
    cls.base<engine::Behaviour>()
        .operation("display", &RateUsController::display)
        .operation("hide", &RateUsController::hide)
        .field("containerGO", &RateUsController::containerGO);
}

}  // namespace stampede
