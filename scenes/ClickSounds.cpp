#include "scenes/ClickSounds.h"

#include <vector>

#include "audio/ButtonSound.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace stampede {

void addClickSounds(engine::Scene& scene, bool gameplay) {
    std::vector<engine::GameObject*> pending;
    for (const auto& root : scene.rootObjects()) pending.push_back(root.get());
    while (!pending.empty()) {
        engine::GameObject* node = pending.back();
        pending.pop_back();
        if (node->GetComponent<engine::Button>() != nullptr && node->GetComponent<ButtonSound>() == nullptr) {
            node->AddComponent<ButtonSound>().Gameplay = gameplay;
        }
        for (const auto& child : node->children()) pending.push_back(child.get());
    }
}

}  // namespace stampede
