#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/detail/ComponentCast.h"

namespace engine {

class Scene;

// A named, tagged node of a scene with a transform, children and components.
class GameObject final : public Object {
public:
    // Creates an object under `parent`, or as a root of the scene being built
    // (inside a scene builder) or of the active scene.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // A held object and everything below it stand still while staying
    // active and drawn: no FixedUpdate, Update or LateUpdate for its
    // behaviours, and their timed sequences, delayed calls and delayed
    // destroys wait with their time stopped, going on from there when it is
    // let go.
    void setHeld(bool held) { heldSelf_ = held; }
    bool heldSelf() const { return heldSelf_; }
    bool heldInHierarchy() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    Scene& scene() const { return *scene_; }
    const ObjectVector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(std::string_view name) const;
    // Slash-separated names below this object ("Panel/PlayButton").
    GameObject* find(std::string_view relativePath) const;
    // Slash-separated names from the scene root.
    std::string path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = detail::componentCast<T>(component.get());
                match != nullptr && match->isAlive()) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = detail::componentCast<T>(component.get());
                match != nullptr && match->isAlive()) {
                found.push_back(match);
            }
        }
        return found;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& c : children_) {
            if (T* found = c->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* node = this; node != nullptr; node = node->parent_) {
            if (T* found = node->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const ObjectVector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    GameObject(std::string name, Scene& scene, GameObject* parent);

    void setParent(GameObject* parent, bool keepWorldPose);

    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();

    // What the walks over a level's objects read (the frame loop's, the
    // physics', an unload's) comes first, within the object's first two
    // cache lines: the flags, the parent, the lists and the transform.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool heldSelf_ = false;
    GameObject* parent_;
    ObjectVector<std::unique_ptr<GameObject>> children_;
    Transform transform_{*this};
    ObjectVector<std::unique_ptr<Component>> components_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
