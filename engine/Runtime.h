#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Coroutine.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/PreferenceBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Subscription.h"
#include "engine/Time.h"
#include "engine/audio/AudioOutput.h"
#include "engine/detail/PhaseList.h"
#include "engine/graphics/SpriteLibrary.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class TraceListener;
namespace physics {
class PhysicsWorld;
}
namespace detail {
class Lifecycle;
}

struct RuntimeOptions {
    std::unique_ptr<PreferenceBackend> preferences;  // in memory when empty
    std::unique_ptr<AudioOutput> audio;              // a recording null output when empty
    // The physics library behind rigid bodies and colliders; whoever starts
    // the game picks it (Bullet: platform/bullet/BulletPhysics.h). When empty
    // nothing is simulated and the first body says so in the error log.
    std::unique_ptr<physics::PhysicsBackend> physics;
    std::uint32_t seed = 0;
    std::string applicationIdentifier = "com.stampede.game";
};

// The running game: scenes, the frame loop with its lifecycle calls, time,
// the scheduler of timed sequences and delayed calls, and the services behind
// the static facades (Time, SceneManager, Application, Preferences, Input,
// Random).
// One exists at a time; tests make a fresh one per case.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* tryCurrent();

    // Loads the first scene at once (its Awakes run before this returns).
    void loadFirstScene(const std::string& name);
    // One frame lasting `realSeconds`, or, while the application is paused,
    // only the passing of real time.
    void tick(double realSeconds);

    // Runs at every tick before the frame, also while paused (simulated
    // networks keep their own clock).
    void addTickHook(std::function<void(double realSeconds)> hook);
    // Runs for every component just before its Awake (editor-style overrides).
    void addCreationHook(std::function<void(Component&)> hook);
    void addTraceListener(TraceListener* listener);
    void removeTraceListener(TraceListener* listener);
    // The listener is told until the returned token goes (or this runtime does).
    [[nodiscard]] Subscription subscribeTrace(TraceListener& listener);
    const std::vector<TraceListener*>& traceListeners() const { return traceListeners_; }

    TimeState& time() { return time_; }
    ApplicationState& application() { return application_; }
    PreferenceBackend& preferences() { return *preferences_; }
    InputState& input() { return input_; }
    std::mt19937& random() { return random_; }
    MainThreadQueue& queue() { return queue_; }
    AudioOutput& audio() { return *audio_; }
    Scheduler& scheduler() { return scheduler_; }
    physics::PhysicsWorld& physics() { return *physics_; }
    graphics::SpriteLibrary& sprites() { return sprites_; }
    bool isPaused() const { return application_.paused; }
    // Paused and not on the way back: a tick runs no frame.
    bool isFrozen() const { return application_.paused && application_.wantPaused; }

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool isRegistered(const std::string& name) const { return builders_.count(name) != 0; }
    void requestSceneLoad(const std::string& name);
    Scene* activeScene() const;
    std::vector<Scene*> loadedScenes() const;

private:
    // What objects and components report about themselves, through
    // engine/detail/Lifecycle.h only.
    friend class detail::Lifecycle;
    Scene& sceneForNewObjects();
    void keepAcrossLoads(GameObject& object);
    void componentAttached(Component& component);
    void activationChanged(GameObject& object, bool nowActive);
    void enabledChanged(Behaviour& behaviour);
    void requestDestroy(Object& target, float delaySeconds);
    // Takes a behaviour out of the frame loop (it is going away).
    void forgetBehaviour(Behaviour& behaviour);

    void leavePhases(Behaviour& behaviour);
    void runFrame(double realSeconds);
    void advanceClock(double realSeconds);
    void flushStarts();
    void runFixedSteps();
    void deliverTriggerContacts();
    template <class Callback>
    void forEachBehaviour(detail::PhaseList& phase, const char* name, Callback callback);
    void endOfFrame();
    void notifyPause(bool paused);
    void awaken(Component& component);
    void enable(Behaviour& behaviour);
    void disable(Behaviour& behaviour);
    void destroyNow(Object& target);
    void destroyObjectTree(GameObject& object);
    void retire(Component& component);
    void unloadScene(Scene& scene);
    void buildScene(const std::string& name);

    TimeState time_;
    ApplicationState application_;
    std::unique_ptr<PreferenceBackend> preferences_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<physics::PhysicsWorld> physics_;
    graphics::SpriteLibrary sprites_;
    InputState input_;
    std::mt19937 random_;
    MainThreadQueue queue_;
    Scheduler scheduler_{time_};

    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* building_ = nullptr;
    std::string pendingLoad_;

    std::vector<Behaviour*> behaviours_;
    bool behavioursHaveGaps_ = false;
    std::uint64_t nextWakeOrder_ = 1;
    // The behaviours each phase visits (enabled, implementing it).
    detail::PhaseList fixedUpdates_{detail::Phase::FixedUpdate};
    detail::PhaseList updates_{detail::Phase::Update};
    detail::PhaseList lateUpdates_{detail::Phase::LateUpdate};
    // Waiting for Start; one that goes first leaves a gap (see retire), so
    // waiting takes no handle.
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    bool firstFrameDone_ = false;

    std::vector<std::function<void(double)>> tickHooks_;
    std::vector<std::function<void(Component&)>> creationHooks_;
    std::vector<TraceListener*> traceListeners_;
    // Lets a token outliving the runtime see that it is gone.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
