#include "ads/Banner.h"

#include "ads/AdsCall.h"
#include "engine/Registry.h"

namespace stampede {

void Banner::OnEnable() {
    if (AdsCall* facade = AdsCall::instance()) facade->ShowLargeBanner();
}

void Banner::OnDisable() {
    if (AdsCall* facade = AdsCall::instance()) facade->HideLargeBanner();
}

ENGINE_REGISTER_AS(Banner, "Banner") { cls.base<engine::Behaviour>(); }

}  // namespace stampede
