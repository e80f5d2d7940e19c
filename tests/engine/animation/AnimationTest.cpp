#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathFollower.h"
#include "engine/animation/UiClips.h"
#include "engine/animation/WalkCycle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::animation::Animator;
using engine::animation::PathFollower;

class AnimationTest : public stampede::test::EngineFixture {
protected:
    static constexpr double kStep = 0.05;
};

// A square loop of 2 m sides at 2 m/s: a full lap takes four seconds and
// ends where it began, facing along each side in turn.
TEST_F(AnimationTest, PathFollowerWalksALoopAndTurnsTowardsItsWay) {
    PathFollower* walker = nullptr;
    loadScene("Loop", [&](engine::Scene&) {
        walker = &GameObject::Create("Walker").AddComponent<PathFollower>();
        walker->speed = 2.0f;
        walker->turnSpeed = 100000.0f;
        walker->setWaypoints({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}});
    });
    engine::Transform& t = walker->transform();
    advance(0.5, kStep);
    EXPECT_NEAR(t.position().z, 1.0f, 1e-4f);
    EXPECT_NEAR(t.forward().z, 1.0f, 1e-4f);
    advance(1.0, kStep);
    EXPECT_NEAR(t.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.forward().x, 1.0f, 1e-4f);
    advance(2.5, kStep);
    EXPECT_NEAR(glm::length(t.position()), 0.0f, 1e-3f);
    EXPECT_FALSE(walker->isFinished());
    advance(0.5, kStep);
    EXPECT_NEAR(t.position().z, 1.0f, 1e-3f) << "goes round again";
}

TEST_F(AnimationTest, OneWayPathStopsAtItsEndAndDisablingStopsOnTheSpot) {
    PathFollower* oneWay = nullptr;
    PathFollower* halted = nullptr;
    loadScene("Paths", [&](engine::Scene&) {
        oneWay = &GameObject::Create("OneWay").AddComponent<PathFollower>();
        oneWay->loop = false;
        oneWay->speed = 4.0f;
        oneWay->setWaypoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
        halted = &GameObject::Create("Halted").AddComponent<PathFollower>();
        halted->speed = 1.0f;
        halted->transform().localPosition = {5, 0, 0};
        halted->setWaypoints({{5, 0, 0}, {5, 0, 10}});
    });
    advance(1.0, kStep);
    EXPECT_TRUE(oneWay->isFinished());
    EXPECT_NEAR(oneWay->transform().position().z, 2.0f, 1e-5f);
    const glm::vec3 where = halted->transform().position();
    EXPECT_NEAR(where.z, 1.0f, 1e-4f);
    halted->setEnabled(false);
    advance(1.0, kStep);
    EXPECT_EQ(halted->transform().position(), where);
    EXPECT_NEAR(oneWay->transform().position().z, 2.0f, 1e-5f);
}

TEST_F(AnimationTest, TurningIsLimitedByTurnSpeed) {
    PathFollower* walker = nullptr;
    loadScene("Turn", [&](engine::Scene&) {
        walker = &GameObject::Create("Walker").AddComponent<PathFollower>();
        walker->turnSpeed = 90.0f;
        walker->setWaypoints({{0, 0, 0}, {10, 0, 0}});  // a quarter turn to the right
    });
    advance(0.5, kStep);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 45.0f, 4.6f);
    advance(1.0, kStep);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 90.0f, 1e-3f);
}

// Each part of a walk cycle turns from its rest pose by its offset plus its
// amplitude times the sine of the cycle at its phase, every moment of the
// stride, for small swings, one-way swings and swings too wide for short cuts.
TEST_F(AnimationTest, AWalkCycleTurnsEachPartByItsSwingThroughoutTheStride) {
    engine::animation::WalkCycle walk;
    walk.stride = 0.8f;
    walk.swings = {{"Small", {1, 0, 0}, 25.0f, 0.0f, 0.0f, false},
                   {"Knee", {1, 0, 0}, 40.0f, 0.75f, 5.0f, true},
                   {"Bent", {0, 0, 1}, 5.0f, 0.5f, -20.0f, false},
                   {"Wide", {0, 1, 1}, 120.0f, 0.3f, 10.0f, false}};
    GameObject& root = GameObject::Create("Walker");
    const glm::quat rest = glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 2, 3)));
    for (const auto& swing : walk.swings)
        GameObject::Create(swing.part, &root).transform().localRotation = rest;
    const auto binding = walk.bind(root);
    for (float t = 0.0f; t < 1.6f; t += 0.037f) {
        binding->apply(t);
        for (const auto& swing : walk.swings) {
            SCOPED_TRACE(swing.part + " at " + std::to_string(t));
            float wave = std::sin(glm::two_pi<float>() * (t / walk.stride + swing.phase));
            if (swing.onlyForward) wave = std::max(0.0f, wave);
            const glm::quat expected =
                rest * glm::angleAxis(glm::radians(swing.offset + swing.amplitude * wave),
                                      glm::normalize(swing.axis));
            glm::quat got = root.find(swing.part)->transform().localRotation;
            if (glm::dot(got, expected) < 0.0f) got = -got;
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 2e-6f) << "component " << i;
        }
    }
}

// A walker free to turn faces its way exactly, whichever way that is:
// straight on, a hair to either side, across, and right behind it.
TEST_F(AnimationTest, PathFollowerFacesItsWayInEveryDirection) {
    for (const float angle : {0.0f, 1e-4f, -1e-4f, 0.3f, 1.5f, -2.0f, 3.1f, -3.1f, glm::pi<float>()}) {
        SCOPED_TRACE(angle);
        PathFollower* walker = nullptr;
        loadScene("Face", [&](engine::Scene&) {
            walker = &GameObject::Create("Walker").AddComponent<PathFollower>();
            walker->turnSpeed = 100000.0f;
            walker->setWaypoints({{10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)}});
        });
        advance(kStep, kStep);
        const glm::vec3 forward = walker->transform().forward();
        EXPECT_NEAR(forward.x, std::sin(angle), 1e-6f);
        EXPECT_NEAR(forward.z, std::cos(angle), 1e-6f);
    }
}

// UI clips ease to their end and hold it; Play restarts; an unknown state
// is refused and the current one goes on.
TEST_F(AnimationTest, AnimatorPlaysUiClipsToTheirEnd) {
    Animator* animator = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectLayout* layout = nullptr;
    loadScene("Ui", [&](engine::Scene&) {
        GameObject& panel = GameObject::Create("Panel");
        group = &panel.AddComponent<engine::CanvasGroup>();
        layout = &panel.AddComponent<engine::RectLayout>();
        animator = &panel.AddComponent<Animator>();
        auto fade = std::make_shared<engine::animation::FadeClip>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 0.5f;
        animator->addState("FadeIn", fade);
        auto slide = std::make_shared<engine::animation::SlideClip>();
        slide->from = {-1920, 0};
        slide->to = {0, 0};
        slide->duration = 1.0f;
        animator->addState("SlideIn", slide);
    });
    step(1, 0.25);
    EXPECT_EQ(animator->currentState(), "FadeIn");
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);  // eased: half way at half time
    step(2, 0.25);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(animator->isFinished());

    animator->Play("SlideIn");
    EXPECT_EQ(layout->offset.x, -1920.0f);
    step(1, 0.25);
    EXPECT_GT(layout->offset.x, -1920.0f);
    EXPECT_LT(layout->offset.x, -960.0f);  // slow at first
    animator->Play("Spin");
    EXPECT_TRUE(log().containsError("there is no state 'Spin'"));
    EXPECT_EQ(animator->currentState(), "SlideIn");
    step(4, 0.25);
    EXPECT_EQ(layout->offset.x, 0.0f);

    animator->setEnabled(false);
    animator->Play("FadeIn");
    step(4, 0.25);
    EXPECT_EQ(group->alpha, 1.0f) << "a disabled animator moves nothing";
}

}  // namespace
