#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

struct SceneManager {
    static void registerScene(const std::string& name, SceneBuilder builder);
    static bool isRegistered(const std::string& name);
    // Replaces every loaded scene (objects that survive loads stay) at the end
    // of the frame.
    static void LoadScene(const std::string& name);
    static Scene* activeScene();
    // The loaded scenes in load order, the survivors' scene last.
    static std::vector<Scene*> loadedScenes();
    // Finds an object by its slash-separated path in any loaded scene.
    static GameObject* findObject(std::string_view path);
};

// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject& object);

// The first component of type T on an active object of a loaded scene.
template <class T>
T* FindObjectOfType() {
    for (Scene* scene : SceneManager::loadedScenes()) {
        for (const auto& root : scene->rootObjects()) {
            if (T* found = root->template GetComponentInChildren<T>(false)) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
