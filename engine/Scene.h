#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ObjectMemory.h"

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    const std::string& name() const { return name_; }
    const ObjectVector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }
    // Slash-separated object names from a root ("HomePanel/PlayButton").
    GameObject* find(std::string_view path) const;
    bool isBuilding() const { return building_; }

private:
    friend class Runtime;
    friend class GameObject;
    std::string name_;
    ObjectVector<std::unique_ptr<GameObject>> roots_;
    bool building_ = false;
};

// Builds a scene's objects, components and configured values in code.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
