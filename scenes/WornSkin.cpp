#include "scenes/WornSkin.h"

#include "core/DataController.h"
#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"

namespace stampede {

void WornSkin::WearSelectedSkin() {
    engine::Preferences::SetInt(prefkeys::kBullSkin, DataController::lastSelectedInventoryItem());
}

ENGINE_REGISTER_AS(WornSkin, "WornSkin") {
    cls.base<engine::Behaviour>().operation("WearSelectedSkin", &WornSkin::WearSelectedSkin);
}

}  // namespace stampede
