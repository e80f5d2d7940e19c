#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SingleInstance.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using stampede::test::EngineFixture;

class DataController : public engine::SingleInstance<DataController> {
public:
    int id = 0;
    explicit DataController(int i) : id(i) {}
};

// Overrides the creation hook and calls the base, as the helper asks.
class AdsManager : public engine::SingleInstance<AdsManager> {
public:
    bool created = false;

protected:
    void onCreated() override {
        engine::SingleInstance<AdsManager>::onCreated();
        created = true;
    }
};

class EngineSingleInstance : public EngineFixture {};

TEST_F(EngineSingleInstance, NewestCreatedWinsWithoutADuplicateCheck) {
    auto& first = GameObject::Create("First").AddComponent<DataController>(1);
    EXPECT_EQ(DataController::_instance.get(), &first);
    auto& second = GameObject::Create("Second").AddComponent<DataController>(2);
    EXPECT_EQ(DataController::_instance.get(), &second);
    EXPECT_EQ(DataController::instance(), &second);
    EXPECT_TRUE(first.isAlive());  // nobody destroyed the older one
}

TEST_F(EngineSingleInstance, UnsetOrDestroyedInstanceIsLookedUpAndCached) {
    DataController* a = nullptr;
    DataController* b = nullptr;
    loadScene("S", [&](engine::Scene&) {
        a = &GameObject::Create("A").AddComponent<DataController>(1);
        b = &GameObject::Create("B").AddComponent<DataController>(2);
    });
    EXPECT_EQ(DataController::instance(), b);
    engine::Object::Destroy(&b->gameObject());
    step();
    EXPECT_FALSE(DataController::_instance);
    EXPECT_EQ(DataController::instance(), a);       // the first one left in the loaded scenes
    EXPECT_EQ(DataController::_instance.get(), a);  // and cached

    DataController::_instance.reset();
    EXPECT_EQ(DataController::instance(), a);
    engine::Object::Destroy(&a->gameObject());
    step();
    EXPECT_EQ(DataController::instance(), nullptr);
}

TEST_F(EngineSingleInstance, InstanceOnAnInactiveObjectIsNeitherSetNorFound) {
    DataController* hidden = nullptr;
    GameObject* object = nullptr;
    loadScene("S", [&](engine::Scene&) {
        object = &GameObject::Create("Hidden");
        hidden = &object->AddComponent<DataController>(1);
        object->SetActive(false);
    });
    EXPECT_EQ(DataController::instance(), nullptr);
    object->SetActive(true);  // created now, so it registers itself
    EXPECT_EQ(DataController::_instance.get(), hidden);
}

TEST_F(EngineSingleInstance, SubclassHookStillRegistersTheInstance) {
    auto& ads = GameObject::Create("Ads").AddComponent<AdsManager>();
    EXPECT_TRUE(ads.created);
    EXPECT_EQ(AdsManager::instance(), &ads);
}

TEST_F(EngineSingleInstance, InstanceFromAnEarlierRuntimeReadsEmpty) {
    GameObject::Create("A").AddComponent<DataController>(1);
    shutDownRuntime();
    EXPECT_FALSE(DataController::_instance);
    engine::Runtime fresh;
    EXPECT_EQ(DataController::instance(), nullptr);
}

}  // namespace
