#include "engine/ui/Visibility.h"

#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

float effectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* node = &object; node != nullptr; node = node->parent()) {
        for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (group->enabled()) alpha *= group->alpha;
        }
    }
    return alpha;
}

bool isVisible(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    bool onCanvas = false;
    for (const GameObject* node = &object; node != nullptr; node = node->parent()) {
        if (const Canvas* canvas = node->GetComponent<Canvas>()) {
            if (!canvas->enabled()) return false;
            onCanvas = true;
        }
    }
    return onCanvas && effectiveAlpha(object) > 0.0f;
}

bool lockedByGroup(const GameObject& object) {
    for (const GameObject* node = &object; node != nullptr; node = node->parent()) {
        for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (group->enabled() && (!group->interactable || !group->blocksRaycasts)) return true;
        }
    }
    return false;
}

const GameObject* coveringOverlay(const GameObject& object) {
    const Canvas* own = object.GetComponentInParent<Canvas>();
    const int ownOrder = own != nullptr ? own->sortingOrder : 0;
    for (Scene* scene : SceneManager::loadedScenes()) {
        for (const auto& root : scene->rootObjects()) {
            std::vector<const GameObject*> stack{root.get()};
            while (!stack.empty()) {
                const GameObject* node = stack.back();
                stack.pop_back();
                if (!node->activeInHierarchy()) continue;
                const Canvas* canvas = node->GetComponent<Canvas>();
                if (canvas != nullptr && canvas != own && canvas->blocksInputBelow &&
                    canvas->sortingOrder > ownOrder && isVisible(*node)) {
                    return node;
                }
                for (const auto& child : node->children()) stack.push_back(child.get());
            }
        }
    }
    return nullptr;
}

}  // namespace engine::ui
