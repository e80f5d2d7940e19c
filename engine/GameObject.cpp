#include "engine/GameObject.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene, GameObject* parent)
    : name_(std::move(name)), scene_(&scene), parent_(parent) {
    activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Scene& scene = parent != nullptr ? *parent->scene_ : Runtime::current().sceneForNewObjects();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, parent));
    GameObject& created = *object;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    return created;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents hear first when activating, children first when deactivating.
    if (now) Runtime::current().activationChanged(*this, true);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy();
    if (!now) Runtime::current().activationChanged(*this, false);
}

GameObject* GameObject::child(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->isAlive() && c->name_ == name) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::find(std::string_view relativePath) const {
    const GameObject* node = this;
    while (!relativePath.empty() && node != nullptr) {
        const auto slash = relativePath.find('/');
        node = node->child(relativePath.substr(0, slash));
        relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::path() const { return parent_ != nullptr ? parent_->path() + "/" + name_ : name_; }

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.owner_ = this;
    components_.push_back(std::move(component));
    Runtime::current().componentAttached(attached);
}

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (!root->isAlive() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
