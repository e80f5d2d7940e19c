#include "gameplay/GameFail.h"

#include "core/GameController.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"

namespace stampede {

void GameFail::OnTriggerEnter(engine::physics::Collider& other) {
    if (!other.gameObject().CompareTag("Man")) return;
    GameController* game = GameController::instance();
    if (game == nullptr)
        throw engine::MissingReferenceError("missing reference: no GameController to end the level");
    game->displayGameOver();
}

ENGINE_REGISTER_AS(GameFail, "GameFail") { cls.base<engine::Behaviour>(); }

}  // namespace stampede
