#include "scenes/SceneHarness.h"

#include "core/SceneMngmtController.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "sdk/simulated/Simulation.h"

namespace stampede::test {

void GameSceneTest::SetUp() {
    EngineFixture::SetUp();
    tracingLoads_ = runtime().subscribeTrace(loads);
    // The player dismisses every full-screen ad at once; while one shows the
    // application is paused and no game time passes.
    runtime().addTickHook([this](double) {
        if (closeAdsAtOnce && sdk::Networks::shownAd()) sdk::Networks::closeShownAd();
    });
    registerScenes(runtime());
}

void GameSceneTest::TearDown() {
    tracingLoads_.reset();
    EngineFixture::TearDown();
}

void GameSceneTest::startAtSplash() { runtime().loadFirstScene(kFirstScene); }

void GameSceneTest::startInGameplayWithoutAds() {
    runtime().loadFirstScene("Gameplay");
    engine::GameObject::Create("SceneLoader").AddComponent<SceneMngmtController>();
    step();
}

void GameSceneTest::startInGameplayWithAds() {
    startAtSplash();
    step();
    SceneMngmtController::instance()->LoadScene(Scenes::Gameplay);
    step();  // the load happens at the end of this frame
    step();  // the gameplay scene's Starts
}

engine::GameObject& GameSceneTest::object(const std::string& path) {
    engine::GameObject* found = engine::SceneManager::findObject(path);
    if (found == nullptr) {
        ADD_FAILURE() << "no object " << path << " in the loaded scenes";
        throw std::runtime_error("missing object " + path);
    }
    return *found;
}

std::string GameSceneTest::press(const std::string& path) {
    auto* button = object(path).GetComponent<engine::Button>();
    if (button == nullptr) {
        ADD_FAILURE() << path << " is not a button";
        return "not a button";
    }
    return button->Press().value_or("");
}

bool GameSceneTest::canvasShown(const std::string& path) {
    auto* canvas = object(path).GetComponent<engine::Canvas>();
    return canvas != nullptr && canvas->enabled();
}

std::string GameSceneTest::text(const std::string& path) {
    auto* label = object(path).GetComponent<engine::Text>();
    return label != nullptr ? label->text : "<no text>";
}

std::string GameSceneTest::activeScene() {
    engine::Scene* scene = engine::SceneManager::activeScene();
    return scene != nullptr ? scene->name() : "<none>";
}

}  // namespace stampede::test
