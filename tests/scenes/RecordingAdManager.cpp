#include "scenes/RecordingAdManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace stampede::test {

std::vector<std::string> RecordingAdManager::names() const {
    std::vector<std::string> result;
    for (const Entry& entry : requests) result.push_back(entry.request);
    return result;
}

void RecordingAdManager::note(const std::string& request) {
    requests.push_back({request, engine::Time::time()});
    if (onRequest) onRequest(request);
}

// Delayed calls the manager schedules on itself are found through its base.
ENGINE_REGISTER_AS(RecordingAdManager, "RecordingAdManager") { cls.base<AdmobAdsManager>(); }

RecordingAdManager& addRecordingAdManager() {
    registerRecordingAdManager();
    return engine::GameObject::Create("RecordingAds").AddComponent<RecordingAdManager>();
}

}  // namespace stampede::test
