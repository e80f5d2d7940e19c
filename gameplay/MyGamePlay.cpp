#include "gameplay/MyGamePlay.h"

#include "core/ApplicationController.h"
#include "core/GameController.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "gameplay/LevelChoice.h"

namespace stampede {

void MyGamePlay::Start() {
    if (Levels.empty()) return;
    engine::GameObject& level =
        *Levels[chosenLevelIndex(Levels.size(), ApplicationController::SelectedLevel)];
    level.SetActive(true);
    activeLevel_ = &level;
    if (level.children().empty()) {
        // Without a start point the bull stays where the scene put it.
        engine::Debug::LogError("Level object " + level.name() + " has no start point.");
        return;
    }
    const engine::Transform& start = level.children().front()->transform();
    engine::Transform& bull = Player->transform();
    bull.setPosition(start.position());
    bull.setRotation(start.rotation());
}

void MyGamePlay::PauseButton() { GameController::instance()->GamePaused(); }

engine::GameObject* MyGamePlay::playedLevel() {
    const MyGamePlay* game = engine::FindObjectOfType<MyGamePlay>();
    return game != nullptr ? game->activeLevel() : nullptr;
}

ENGINE_REGISTER_AS(MyGamePlay, "MyGamePlay") {
    cls.base<engine::Behaviour>()
        .operation("PauseButton", &MyGamePlay::PauseButton)
        .field("Player", &MyGamePlay::Player)
        .field("Levels", &MyGamePlay::Levels);
}

}  // namespace stampede
