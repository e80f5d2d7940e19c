#include "audio/ButtonSound.h"

#include "audio/GameplaySoundController.h"
#include "audio/MenuSoundController.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/ui/Button.h"

namespace stampede {

void ButtonSound::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Debug::LogError("ButtonSound on " + gameObject().path() + " has no button to listen to");
        return;
    }
    button->onClick.AddListener([self = engine::Ref<ButtonSound>(this)] {
        if (ButtonSound* sound = self.get()) sound->OnPointerClick();
    });
}

void ButtonSound::OnPointerClick() {
    if (Gameplay) {
        if (auto* controller = GameplaySoundController::instance()) controller->playFromPool(Type);
    } else if (auto* controller = MenuSoundController::instance()) {
        controller->playFromPool(Type);
    }
}

ENGINE_REGISTER_AS(ButtonSound, "ButtonSound") {
    cls.base<engine::Behaviour>()
        .operation("OnPointerClick", &ButtonSound::OnPointerClick)
        .field("Type", &ButtonSound::Type)
        .field("Gameplay", &ButtonSound::Gameplay);
}

}  // namespace stampede
