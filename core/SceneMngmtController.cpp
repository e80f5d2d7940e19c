#include "core/SceneMngmtController.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"

namespace stampede {

void SceneMngmtController::onCreated() {
    engine::DontDestroyOnLoad(gameObject());
    SingleInstance::onCreated();
}

void SceneMngmtController::LoadScene(Scenes i) {
    const auto name = sceneName(i);
    if (!name) {
        engine::Debug::LogError("SceneMngmtController: no scene is numbered " +
                                std::to_string(static_cast<int>(i)));
        return;
    }
    engine::SceneManager::LoadScene(*name);
}

ENGINE_REGISTER_AS(SceneMngmtController, "SceneMngmtController") {
    cls.base<engine::Behaviour>().operation("LoadScene", &SceneMngmtController::LoadScene);
}

}  // namespace stampede
