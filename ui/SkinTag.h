#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace stampede {

// The line under a skin slot: "Selected" on the skin the bull will wear,
// "Owned" on the other skins bought, and the price ("Free" for nothing) on
// those still to buy. It follows purchases and selections as they happen.
class SkinTag : public engine::Behaviour {
public:
    std::int32_t slot = 0;
    std::int32_t price = 0;
    engine::Ref<engine::Text> label;

    static std::string textFor(bool owned, bool selected, std::int32_t price);

protected:
    void Update() override;
};

}  // namespace stampede
