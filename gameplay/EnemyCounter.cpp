#include "gameplay/EnemyCounter.h"

#include <string>

#include "core/GameController.h"
#include "engine/Registry.h"

namespace stampede {

void EnemyCounter::Start() { StartCoroutine(Count()); }

std::int32_t EnemyCounter::peopleLeft() const {
    return static_cast<std::int32_t>(gameObject().children().size());
}

engine::Coroutine EnemyCounter::Count() {
    for (;;) {
        me = peopleLeft();
        if (EnemyRemaining) EnemyRemaining->text = std::to_string(me);
        if (EnemyDefeated) {
            EnemyDefeated = false;
            finished_ = true;
            GameController* game = GameController::instance();
            if (game == nullptr) {
                throw engine::MissingReferenceError(
                    "missing reference: no GameController to declare the win");
            }
            game->displayGameWin();
            co_return;
        }
        co_await engine::WaitForSeconds{kCountInterval};
        if (peopleLeft() <= 0) EnemyDefeated = true;
    }
}

ENGINE_REGISTER_AS(EnemyCounter, "EnemyCounter") {
    cls.base<engine::Behaviour>()
        .field("EnemyRemaining", &EnemyCounter::EnemyRemaining)
        .field("EnemyDefeated", &EnemyCounter::EnemyDefeated)
        .field("me", &EnemyCounter::me);
}

}  // namespace stampede
