#include "gameplay/LevelFixture.h"

#include "core/DataController.h"
#include "core/GameController.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "ui/GameOverController.h"
#include "ui/GameWinController.h"

namespace stampede::test {
namespace {

template <class Overlay>
void addOverlay(const std::string& name) {
    auto& go = engine::GameObject::Create(name);
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.setEnabled(false);
    go.AddComponent<Overlay>().containerGO = &canvas;
}

bool overlayShown(engine::Canvas* canvas) { return canvas != nullptr && canvas->enabled(); }

}  // namespace

void LevelFixture::loadLevel(const std::function<void()>& build) {
    loadScene("Level", [build](engine::Scene&) {
        auto& manager = engine::GameObject::Create("GameManager");
        manager.AddComponent<GameController>();
        manager.AddComponent<DataController>();
        addOverlay<GameOverController>("GameOverOverlay");
        addOverlay<GameWinController>("LevelCompleteOverlay");
        build();
    });
}

void LevelFixture::runUntil(double seconds) {
    while (engine::Time::timeAsDouble() < seconds - 1e-9) step();
}

int LevelFixture::gamesEnded() const { return static_cast<int>(GameController::gameEnded.raiseCount()); }

bool LevelFixture::winShown() const { return overlayShown(GameWinController::instance()->containerGO.get()); }

bool LevelFixture::lossShown() const {
    return overlayShown(GameOverController::instance()->containerGO.get());
}

}  // namespace stampede::test
