#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "core/GameController.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathFollower.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/GameFail.h"
#include "gameplay/HitReaction.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/LevelHold.h"
#include "gameplay/PersonRagdoll.h"
#include "gameplay/RagDollController.h"
#include "gameplay/Vectors.h"
#include "scenes/PersonRig.h"
#include "scenes/Sounds.h"

namespace stampede {
namespace {

using engine::GameObject;
using engine::physics::BoxCollider;
using engine::physics::Rigidbody;

// A kinematic trigger box standing in for the bull's head, parked out of the way.
GameObject& makeHorns(const std::string& tag, glm::vec3 at = {0.0f, 1.0f, -20.0f}) {
    GameObject& horns = GameObject::Create("Horns");
    horns.setTag(tag);
    horns.transform().localPosition = at;
    auto& body = horns.AddComponent<Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    auto& box = horns.AddComponent<BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({1.0f, 1.0f, 1.0f});
    return horns;
}

GameObject& makeGround() {
    GameObject& ground = GameObject::Create("Ground");
    auto& floor = ground.AddComponent<BoxCollider>();
    floor.setSize({100.0f, 1.0f, 100.0f});
    floor.setCenter({0.0f, -0.5f, 0.0f});
    return ground;
}

// Counts the copies made of it.
struct CountingTemplates {
    int made = 0;
    std::vector<ObjectTemplatePtr> list;
    CountingTemplates() {
        for (int i = 0; i < 3; ++i) {
            list.push_back(std::make_shared<ObjectTemplate>(
                ObjectTemplate{"Deco" + std::to_string(i), [this, i](GameObject& parent) -> GameObject& {
                                   ++made;
                                   GameObject& copy = GameObject::Create("Deco" + std::to_string(i), &parent);
                                   copy.transform().localPosition = {5.0f, 5.0f, 5.0f};
                                   return copy;
                               }}));
        }
    }
};

class HitReactionTest : public test::LevelFixture {
protected:
    // A walking person at the origin facing +z with its reaction, a marker
    // with a body of its own (which no push may reach once hidden), and the
    // bull's stand-in.
    void build(const std::string& hornTag, bool withParent = true) {
        loadLevel([&, hornTag, withParent] {
            makeGround();
            GameObject& people = GameObject::Create("People");
            person::Blueprint blueprint;
            blueprint.path = {{0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f}};
            person = &person::build(blueprint, &people);
            arrow = &GameObject::Create("Arrow", person);
            arrow->transform().localPosition = {0.0f, 2.4f, 0.0f};
            auto& arrowBody = arrow->AddComponent<Rigidbody>();
            arrowBody.setUseGravity(false);
            sound = &person->AddComponent<engine::AudioSource>();
            sound->clip = sounds::hits().front();
            reaction = &person->AddComponent<HitReaction>();
            reaction->prefabToInstantiate = templates.list;
            if (withParent) reaction->parentTransform = person;
            reaction->Human = person->GetComponent<engine::animation::Animator>();
            reaction->Arrow = arrow;
            reaction->HitSound = sound;
            horns = &makeHorns(hornTag);
        });
        step(3);
    }
    void touch() {
        horns->transform().setPosition(person->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
        hitTime = engine::Time::time();
        step(2);
    }
    bool ragdollFree() const {
        for (auto* body : person::bodies(*person)) {
            if (body->isKinematic()) return false;
        }
        return true;
    }

    CountingTemplates templates;
    GameObject* person = nullptr;
    GameObject* arrow = nullptr;
    GameObject* horns = nullptr;
    engine::AudioSource* sound = nullptr;
    HitReaction* reaction = nullptr;
    float hitTime = 0.0f;
};

TEST_F(HitReactionTest, AtStartEveryBodyIsFrozen) {
    build("BullHit");
    EXPECT_EQ(reaction->rigidbodies.size(), person::bodies(*person).size()) << "the marker's body too";
    EXPECT_NE(std::find(reaction->rigidbodies.begin(), reaction->rigidbodies.end(),
                        arrow->GetComponent<Rigidbody>()),
              reaction->rigidbodies.end());
    for (const auto& body : reaction->rigidbodies) EXPECT_TRUE(body->isKinematic());
}

TEST_F(HitReactionTest, AnythingButTheBullChangesNothing) {
    build("Untagged");
    touch();
    EXPECT_TRUE(person->GetComponent<engine::animation::PathFollower>()->enabled());
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_FALSE(ragdollFree());
    EXPECT_FALSE(reaction->isHit());
    EXPECT_EQ(templates.made, 0);
    advance(7.0);
    EXPECT_TRUE(person->isAlive());
}

TEST_F(HitReactionTest, TheBullStopsThrowsDecoratesSoundsAndRemovesThePerson) {
    build("BullHit");
    touch();
    EXPECT_TRUE(reaction->isHit());
    EXPECT_FALSE(person->GetComponent<engine::animation::PathFollower>()->enabled());
    EXPECT_FALSE(person->GetComponent<engine::animation::Animator>()->enabled());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(ragdollFree());
    EXPECT_EQ(templates.made, 1);
    GameObject* deco = nullptr;
    for (const auto& child : person->children()) {
        if (child->name().rfind("Deco", 0) == 0) deco = child.get();
    }
    ASSERT_NE(deco, nullptr) << "the copy sits below the parent";
    EXPECT_EQ(deco->transform().localPosition, glm::vec3(0.0f)) << "at the parent's origin";
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(person->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(errorLines().empty());

    // The removal six seconds after the hit.
    const engine::Ref<GameObject> handle(person);
    runUntil(hitTime + 5.9);
    EXPECT_TRUE(handle);
    runUntil(hitTime + 6.05);
    EXPECT_FALSE(handle);
}

TEST_F(HitReactionTest, TheRagdollIsFreedBeforeThePushAndTheHiddenMarkerGetsNone) {
    build("BullHit");
    touch();
    // Forces on a frozen body are dropped, so a push that came before the
    // ragdoll was freed would leave every part still.
    float forward = 0.0f;
    for (auto* body : person::bodies(*person)) forward += body->velocity().z;
    EXPECT_GT(forward, 1.0f);
    // The marker was hidden first, so the push's look-up skipped it: it
    // keeps no more than the walking pace it was carried at, where a push
    // of 10 would have given its 1 kg body 10 m/s.
    EXPECT_LT(glm::length(arrow->GetComponent<Rigidbody>()->velocity()), 3.0f);
}

TEST_F(HitReactionTest, WithoutAParentTheHitSaysSoOnceAndStillThrowsAndRemoves) {
    build("BullHit", false);
    touch();
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Prefab or parent transform is not assigned."});
    EXPECT_EQ(templates.made, 0);
    EXPECT_TRUE(ragdollFree());
    EXPECT_TRUE(sound->isPlaying());
    const engine::Ref<GameObject> handle(person);
    runUntil(hitTime + 6.05);
    EXPECT_FALSE(handle);
}

TEST_F(HitReactionTest, TheSlideEndsOneSecondAfterTheHit) {
    build("BullHit");
    touch();
    EXPECT_TRUE(reaction->isMoving);
    runUntil(reaction->moveStartTime + 0.98);
    EXPECT_TRUE(reaction->isMoving);
    runUntil(reaction->moveStartTime + 1.02);
    EXPECT_FALSE(reaction->isMoving);
}

// A person of one box with no body, so only the slide moves it.
TEST_F(HitReactionTest, TheSlideCarriesAStandingPersonItsWholeDistanceAlongTheBullsWay) {
    loadLevel([&] {
        person = &GameObject::Create("Standing");
        person->transform().localPosition = {2.0f, 0.0f, 3.0f};
        person->AddComponent<BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
        reaction = &person->AddComponent<HitReaction>();
        horns = &makeHorns("BullHit");
        horns->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});  // the bull heads for +x
    });
    step(3);
    const glm::vec3 before = person->transform().position();
    touch();
    ASSERT_TRUE(reaction->isHit());
    runUntil(reaction->moveStartTime + 1.1);
    ASSERT_FALSE(reaction->isMoving);
    const glm::vec3 moved = person->transform().position() - before;
    EXPECT_NEAR(moved.x, reaction->moveDistance, 0.02f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
}

TEST_F(HitReactionTest, WhilePausedAFallenPersonLiesStillAndIsRemovedSixSecondsOfPlayAfterTheHit) {
    build("BullHit");
    auto& hold = GameObject::Create("Hold").AddComponent<LevelHold>();
    hold.objects = {person->parent()};
    touch();
    runUntil(hitTime + 1.0);
    GameController::instance()->GamePaused();
    const glm::vec3 lying = person::bodies(*person).front()->transform().position();
    runUntil(hitTime + 20.0);
    const engine::Ref<GameObject> handle(person);
    ASSERT_TRUE(handle);
    EXPECT_EQ(person::bodies(*person).front()->transform().position(), lying);
    GameController::instance()->GameResumed();
    runUntil(hitTime + 20.0 + 4.9 - 0.05);
    EXPECT_TRUE(handle);
    runUntil(hitTime + 20.0 + 5.05);
    EXPECT_FALSE(handle);
}

TEST_F(HitReactionTest, AHitPersonLeavesTheCountAtTheTickAfterItsRemoval) {
    build("BullHit");
    // The counter started with the level's first frame.
    auto& label = person->parent()->AddComponent<engine::Text>();
    person->parent()->AddComponent<EnemyCounter>().EnemyRemaining = &label;
    step();
    const double start = engine::Time::timeAsDouble();
    runUntil(start + 1.0);
    touch();  // removed six seconds later, between the ticks at 5 and 10
    runUntil(start + 9.9);
    EXPECT_EQ(label.text, "1");
    EXPECT_EQ(gamesEnded(), 0);
    runUntil(start + 10.0);
    EXPECT_EQ(label.text, "0");
    EXPECT_EQ(gamesEnded(), 1);
}

// ---- the slide formula and the normalisation threshold

TEST(SlideTest, TheStepGrowsWithTimeFollowsTheLastMoveAndAddsUpToTheDistance) {
    struct Case {
        float elapsed;
        glm::vec3 lastMove;
        glm::vec3 expected;
    };
    const float dt = 0.02f;
    for (const Case& c : std::vector<Case>{
             {0.0f, {1, 0, 0}, {0, 0, 0}},                           // no step at the hit itself
             {0.5f, {0, 0, 3}, {0, 0, 0.5f * 5 * 2 * 0.02f}},        // half way: half the full rate
             {0.25f, {0, 0, 0}, {0, 0, 0}},                          // did not move: no slide
             {0.25f, {1e-5f, 0, 0}, {0, 0, 0}},                      // at the threshold: no direction
             {0.25f, {2e-5f, 0, 0}, {0.25f * 5 * 2 * 0.02f, 0, 0}},  // just above it: a full unit
         }) {
        const glm::vec3 step = HitReaction::slideStep(c.elapsed, 1.0f, 5.0f, c.lastMove, dt);
        EXPECT_NEAR(glm::length(step - c.expected), 0.0f, 1e-6f) << c.elapsed;
    }
    // Summed over a second of frames, whatever their length, the slide covers the distance.
    for (float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        float covered = 0.0f;
        for (float t = 0.0f; t < 1.0f; t += frame)
            covered += HitReaction::slideStep(t, 1.0f, 5.0f, {0, 0, 1}, frame).z;
        EXPECT_NEAR(covered, 5.0f, 0.2f) << frame;
    }
}

TEST(NormalizeTest, VectorsNoLongerThanTheThresholdHaveNoDirection) {
    EXPECT_EQ(normalizedOrZero({0, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(normalizedOrZero({9.99e-6f, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(normalizedOrZero({kNormalizeEpsilon, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(normalizedOrZero({1.1e-5f, 0, 0}), glm::vec3(1, 0, 0));
    EXPECT_NEAR(glm::length(normalizedOrZero({3, 4, 0}) - glm::vec3(0.6f, 0.8f, 0.0f)), 0.0f, 1e-6f);
}

// ---- the trigger volume and the lose gate

class TriggerVolumeTest : public test::LevelFixture {
protected:
    GameObject& walker(const std::string& name, float x, const std::string& tag) {
        person::Blueprint blueprint;
        blueprint.name = name;
        blueprint.position = {x, 0.0f, -6.0f};
        blueprint.path = {{x, 0.0f, 20.0f}};
        blueprint.speed = 0.0f;
        GameObject& p = person::build(blueprint);
        p.setTag(tag);
        p.AddComponent<PersonRagdoll>();
        return p;
    }
    void moveInto(GameObject& p) { p.transform().setPosition({p.transform().position().x, 0.0f, 0.0f}); }
};

TEST_F(TriggerVolumeTest, TwoPeopleApartBothFallButOnlyTheLastStopsWalkingAndIsPulled) {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    RagDollController* volume = nullptr;
    loadLevel([&] {
        makeGround();
        GameObject& v = GameObject::Create("Volume");
        auto& box = v.AddComponent<BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({6.0f, 3.0f, 2.0f});
        box.setCenter({0.0f, 1.5f, 0.0f});
        volume = &v.AddComponent<RagDollController>();
        first = &walker("First", -1.0f, "People");
        second = &walker("Second", 1.0f, "People");
    });
    step(3);
    moveInto(*first);
    step(2);
    EXPECT_FALSE(first->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(first->GetComponent<Rigidbody>()->isKinematic());
    advance(0.2);
    moveInto(*second);
    step(2);
    EXPECT_FALSE(second->GetComponent<Rigidbody>()->isKinematic()) << "at once, too";
    advance(0.6);
    EXPECT_TRUE(first->GetComponent<engine::animation::Animator>()->enabled());
    EXPECT_TRUE(first->GetComponent<engine::animation::PathFollower>()->enabled());
    EXPECT_FALSE(second->GetComponent<engine::animation::Animator>()->enabled());
    EXPECT_FALSE(second->GetComponent<engine::animation::PathFollower>()->enabled());
    EXPECT_EQ(volume->Temp.get(), second);
    EXPECT_TRUE(volume->hasBeenTriggered);
}

TEST_F(TriggerVolumeTest, OnlyPeopleAreThrown) {
    GameObject* other = nullptr;
    RagDollController* volume = nullptr;
    loadLevel([&] {
        GameObject& v = GameObject::Create("Volume");
        auto& box = v.AddComponent<BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({6.0f, 3.0f, 2.0f});
        volume = &v.AddComponent<RagDollController>();
        other = &walker("Runner", 0.0f, "Man");
    });
    step(3);
    moveInto(*other);
    step(2);
    EXPECT_FALSE(volume->hasBeenTriggered);
    EXPECT_TRUE(other->GetComponent<BoxCollider>()->enabled());
}

TEST_F(TriggerVolumeTest, ARunnerAtTheGateLosesTheLevelAndNobodyElseDoes) {
    GameObject* runner = nullptr;
    GameObject* stroller = nullptr;
    loadLevel([&] {
        GameObject& gate = GameObject::Create("Gate");
        auto& box = gate.AddComponent<BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({6.0f, 3.0f, 2.0f});
        gate.AddComponent<GameFail>();
        stroller = &walker("Stroller", -1.5f, "People");
        runner = &walker("Runner", 1.5f, "Man");
    });
    step(3);
    moveInto(*stroller);
    step(2);
    EXPECT_FALSE(lossShown());
    EXPECT_EQ(gamesEnded(), 0);
    moveInto(*runner);
    step(2);
    EXPECT_TRUE(lossShown());
    EXPECT_EQ(GameController::gameStatus(), GameStatus::GAMEOVER);
    EXPECT_EQ(gamesEnded(), 1);
}

}  // namespace
}  // namespace stampede
