#include "ui/MenuController.h"

#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER(MenuController) {
    cls.base<engine::Behaviour>().staticField("FromGameplay", &MenuController::FromGameplay);
}

ENGINE_STATIC_RESET { MenuController::FromGameplay = false; }

}  // namespace stampede
