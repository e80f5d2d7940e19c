#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/detail/Lifecycle.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene, GameObject* parent)
    : parent_(parent), scene_(&scene), name_(std::move(name)) {
    activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
}

GameObject::~GameObject() {
    // Components, then children, before the name goes: a component's
    // destructor may still say which object it was on.
    components_.clear();
    children_.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Scene& scene = parent != nullptr ? *parent->scene_ : detail::Lifecycle::sceneForNewObjects();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, parent));
    GameObject& created = *object;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    return created;
}

bool GameObject::heldInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (object->heldSelf_) return true;
    }
    return false;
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
    if (now) detail::Lifecycle::activationChanged(*this, true);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy();
    if (!now) detail::Lifecycle::activationChanged(*this, false);
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (const GameObject* node = newParent; node != nullptr; node = node->parent_) {
        if (node == this) {
            Debug::LogError("can't parent '" + path() + "' below itself ('" + newParent->path() + "')");
            return;
        }
    }
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    auto& from = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& node) { return node.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    Scene& scene = newParent != nullptr ? *newParent->scene_ : *scene_;
    parent_ = newParent;
    (newParent != nullptr ? newParent->children_ : scene.roots_).push_back(std::move(self));
    if (&scene != scene_) {
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            node->scene_ = &scene;
            for (const auto& c : node->children_) stack.push_back(c.get());
        }
    }

    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        const glm::vec3 parentScale =
            newParent != nullptr ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            if (parentScale[axis] != 0.0f) transform_.localScale[axis] = worldScale[axis] / parentScale[axis];
        }
    }
    refreshActiveInHierarchy();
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
    detail::Lifecycle::componentAttached(attached);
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
