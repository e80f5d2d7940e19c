#include "engine/SceneManager.h"

#include "engine/Runtime.h"
#include "engine/detail/Lifecycle.h"

namespace engine {

void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
    Runtime::current().registerScene(name, std::move(builder));
}

bool SceneManager::isRegistered(const std::string& name) { return Runtime::current().isRegistered(name); }

void SceneManager::LoadScene(const std::string& name) { Runtime::current().requestSceneLoad(name); }

Scene* SceneManager::activeScene() { return Runtime::current().activeScene(); }

std::vector<Scene*> SceneManager::loadedScenes() { return Runtime::current().loadedScenes(); }

GameObject* SceneManager::findObject(std::string_view path) {
    for (Scene* scene : loadedScenes()) {
        if (GameObject* found = scene->find(path)) return found;
    }
    return nullptr;
}

void DontDestroyOnLoad(GameObject& object) { detail::Lifecycle::keepAcrossLoads(object); }

}  // namespace engine
