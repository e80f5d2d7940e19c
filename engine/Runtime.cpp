#include "engine/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/CallbackGuard.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/TraceListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::atomic<Runtime*> currentRuntime{nullptr};

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : preferences_(options.preferences ? std::move(options.preferences)
                                       : std::make_unique<MemoryPreferenceBackend>()),
      audio_(options.audio ? std::move(options.audio) : std::make_unique<NullAudioOutput>()),
      physics_(std::make_unique<physics::PhysicsWorld>(std::move(options.physics))),
      random_(options.seed) {
    application_.identifier = options.applicationIdentifier;
    Runtime* expected = nullptr;
    if (!currentRuntime.compare_exchange_strong(expected, this)) {
        throw std::logic_error("only one Runtime may exist at a time");
    }
    detail::onGameThread = true;
}

Runtime::~Runtime() {
    // Everything still loaded goes away with its OnDisable and OnDestroy calls
    // (twice round, for objects those calls make in a scene already emptied).
    for (int round = 0; round < 2; ++round) {
        for (auto& scene : scenes_) unloadScene(*scene);
        if (survivors_) unloadScene(*survivors_);
    }
    scheduler_.endAll();
    scenes_.clear();
    survivors_.reset();
    detail::onGameThread = false;
    currentRuntime.store(nullptr);
}

Runtime& Runtime::current() {
    Runtime* runtime = currentRuntime.load();
    if (runtime == nullptr) throw std::logic_error("no Runtime is running");
    return *runtime;
}

Runtime* Runtime::tryCurrent() { return currentRuntime.load(); }

void Runtime::addTickHook(std::function<void(double)> hook) { tickHooks_.push_back(std::move(hook)); }
void Runtime::addCreationHook(std::function<void(Component&)> hook) {
    creationHooks_.push_back(std::move(hook));
}
void Runtime::addTraceListener(TraceListener* listener) { traceListeners_.push_back(listener); }
Subscription Runtime::subscribeTrace(TraceListener& listener) {
    addTraceListener(&listener);
    return Subscription([this, alive = std::weak_ptr<int>(lifetime_), &listener] {
        if (alive.lock()) removeTraceListener(&listener);
    });
}

void Runtime::removeTraceListener(TraceListener* listener) {
    traceListeners_.erase(std::remove(traceListeners_.begin(), traceListeners_.end(), listener),
                          traceListeners_.end());
}

// ---------------------------------------------------------------- scenes

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void Runtime::requestSceneLoad(const std::string& name) {
    if (!isRegistered(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    pendingLoad_ = name;
}

Scene* Runtime::activeScene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }

std::vector<Scene*> Runtime::loadedScenes() const {
    std::vector<Scene*> result;
    for (const auto& scene : scenes_) result.push_back(scene.get());
    if (survivors_) result.push_back(survivors_.get());
    return result;
}

Scene& Runtime::sceneForNewObjects() {
    if (building_ != nullptr) return *building_;
    if (!scenes_.empty()) return *scenes_.back();
    // Objects made before any scene is loaded (tests) get an untitled scene.
    scenes_.push_back(std::make_unique<Scene>(""));
    return *scenes_.back();
}

void Runtime::keepAcrossLoads(GameObject& object) {
    if (object.parent_ != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + object.path());
        return;
    }
    Scene* from = object.scene_;
    if (!survivors_) survivors_ = std::make_unique<Scene>("DontDestroyOnLoad");
    if (from == survivors_.get()) return;
    auto& roots = from->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& root) { return root.get() == &object; });
    if (it == roots.end()) return;
    survivors_->roots_.push_back(std::move(*it));
    roots.erase(it);
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        node->scene_ = survivors_.get();
        for (const auto& child : node->children_) stack.push_back(child.get());
    }
}

void Runtime::loadFirstScene(const std::string& name) {
    if (!isRegistered(name)) throw std::invalid_argument("no scene is registered as '" + name + "'");
    buildScene(name);
}

void Runtime::buildScene(const std::string& name) {
    for (auto& scene : scenes_) unloadScene(*scene);
    scenes_.clear();
    auto scene = std::make_unique<Scene>(name);
    Scene& built = *scene;
    scenes_.push_back(std::move(scene));
    built.building_ = true;
    building_ = &built;
    try {
        builders_.at(name)(built);
    } catch (const std::exception& error) {
        Debug::LogError("building scene '" + name + "' failed: " + error.what());
    }
    building_ = nullptr;
    built.building_ = false;
    for (TraceListener* listener : traceListeners_) listener->sceneLoaded(name);
    // Every Awake and OnEnable of the scene runs now; the Starts come with
    // the next frame. The roots are listed first: an Awake may move its object
    // to the survivors (DontDestroyOnLoad), and objects it creates are awake
    // already.
    std::vector<GameObject*> roots;
    for (const auto& root : built.roots_) roots.push_back(root.get());
    for (GameObject* root : roots) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            if (!node->isAlive() || !node->activeInHierarchy()) continue;
            for (std::size_t c = 0; c < node->components_.size(); ++c) {
                Component& component = *node->components_[c];
                if (!component.awake_ && component.isAlive() && node->activeInHierarchy()) awaken(component);
            }
            for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it)
                stack.push_back(it->get());
        }
    }
}

void Runtime::unloadScene(Scene& scene) {
    // OnDisable and OnDestroy may create objects, and they land in this very
    // scene: they go in the next round, so none is freed without its calls.
    constexpr int kMaxRounds = 8;
    for (int round = 0; !scene.roots_.empty(); ++round) {
        auto roots = std::move(scene.roots_);
        scene.roots_.clear();
        if (round == kMaxRounds) {
            Debug::LogWarning("scene '" + scene.name_ +
                              "' kept creating objects while unloading; dropping them");
            for (auto& root : roots) {
                if (root->isAlive()) destroyObjectTree(*root);
            }
            scene.roots_.clear();
            return;
        }
        for (auto& root : roots) {
            if (root->isAlive()) destroyObjectTree(*root);
        }
    }
}

// ---------------------------------------------------------------- lifecycle

void Runtime::componentAttached(Component& component) {
    GameObject& object = component.gameObject();
    if (object.activeInHierarchy() && !object.scene().isBuilding()) awaken(component);
}

void Runtime::awaken(Component& component) {
    for (const auto& hook : creationHooks_) guarded(component, "created", [&] { hook(component); });
    component.awake_ = true;
    guarded(component, "created", [&] { component.onCreated(); });
    guarded(component, "Awake", [&] { component.Awake(); });
    if (auto* behaviour = component.asBehaviour()) {
        behaviour->slot_ = behaviours_.size();
        behaviour->wakeOrder_ = nextWakeOrder_++;
        behaviours_.push_back(behaviour);
        if (behaviour->enabled_ && behaviour->gameObject().activeInHierarchy() && behaviour->isAlive()) {
            enable(*behaviour);
        }
    }
}

void Runtime::enable(Behaviour& behaviour) {
    guarded(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
    fixedUpdates_.join(behaviour);
    updates_.join(behaviour);
    lateUpdates_.join(behaviour);
    if (!behaviour.started_ && behaviour.startSlot_ == Behaviour::kNoSlot) {
        behaviour.startSlot_ = pendingStarts_.size();
        pendingStarts_.push_back(&behaviour);
    }
}

void Runtime::disable(Behaviour& behaviour) {
    leavePhases(behaviour);
    guarded(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
}

void Runtime::activationChanged(GameObject& object, bool nowActive) {
    if (object.scene().isBuilding()) return;
    // Components added by these calls are awakened and enabled as they attach.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *object.components_[i];
        if (!component.isAlive()) continue;
        auto* behaviour = component.asBehaviour();
        if (nowActive) {
            if (!component.awake_) {
                awaken(component);
            } else if (behaviour != nullptr && behaviour->enabled_) {
                enable(*behaviour);
            }
        } else if (component.awake_ && behaviour != nullptr) {
            if (behaviour->enabled_) disable(*behaviour);
            // A deactivated object's sequences end and do not come back.
            scheduler_.stopCoroutines(*behaviour);
        }
    }
}

void Runtime::enabledChanged(Behaviour& behaviour) {
    if (!behaviour.awake_ || !behaviour.gameObject().activeInHierarchy()) return;
    if (behaviour.enabled_) {
        enable(behaviour);
    } else {
        disable(behaviour);
    }
}

void Runtime::flushStarts() {
    // By index: a Start may enable others, which join the end and start in
    // this same pass, after every one already waiting.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* behaviour = pendingStarts_[i];
        if (behaviour == nullptr) continue;
        pendingStarts_[i] = nullptr;
        behaviour->startSlot_ = Behaviour::kNoSlot;
        if (behaviour->started_) continue;
        if (!behaviour->enabled_ || !behaviour->gameObject().activeInHierarchy()) continue;
        behaviour->started_ = true;
        guarded(*behaviour, "Start", [&] { behaviour->Start(); });
    }
    pendingStarts_.clear();
}

// ---------------------------------------------------------------- destroy

void Runtime::requestDestroy(Object& target, float delaySeconds) {
    if (!target.isAlive()) return;
    if (delaySeconds > 0.0f) {
        scheduler_.destroyLater(target, detail::decimalSeconds(delaySeconds));
        return;
    }
    if (target.destroyRequested_) return;
    target.destroyRequested_ = true;
    pendingDestroys_.emplace_back(&target);
}

void Runtime::destroyNow(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        destroyObjectTree(*object);
        GameObject* parent = object->parent_;
        auto& siblings = parent != nullptr ? parent->children_ : object->scene_->roots_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&](const auto& node) { return node.get() == object; }),
                       siblings.end());
        return;
    }
    auto& component = dynamic_cast<Component&>(target);
    GameObject& owner = component.gameObject();
    if (auto* behaviour = component.asBehaviour()) {
        if (behaviour->awake_ && behaviour->enabled_ && owner.activeInHierarchy()) disable(*behaviour);
    }
    if (component.awake_) guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    retire(component);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; }),
               list.end());
}

void Runtime::leavePhases(Behaviour& behaviour) {
    fixedUpdates_.leave(behaviour);
    updates_.leave(behaviour);
    lateUpdates_.leave(behaviour);
}

void Runtime::forgetBehaviour(Behaviour& behaviour) {
    leavePhases(behaviour);
    if (behaviour.startSlot_ < pendingStarts_.size() && pendingStarts_[behaviour.startSlot_] == &behaviour)
        pendingStarts_[behaviour.startSlot_] = nullptr;
    behaviour.startSlot_ = Behaviour::kNoSlot;
    if (behaviour.slot_ < behaviours_.size() && behaviours_[behaviour.slot_] == &behaviour) {
        behaviours_[behaviour.slot_] = nullptr;
        behavioursHaveGaps_ = true;
    }
    behaviour.slot_ = Behaviour::kNoSlot;
}

// The last step of a component going away: its sequences and delayed calls
// end, the frame loop forgets it and every handle to it reads empty.
void Runtime::retire(Component& component) {
    if (auto* behaviour = component.asBehaviour()) {
        scheduler_.forget(*behaviour);
        forgetBehaviour(*behaviour);
    }
    component.markDestroyed();
}

namespace {

// A level's objects lie scattered in memory, and each walk below visits tens
// of thousands of them: asking for the one a few places ahead lets those
// loads overlap instead of waiting one after another.
// docs/decisions.md, "A level's unload walks its objects with the next ones already asked for".
constexpr std::size_t kAhead = 8;

// Both of an object's first two cache lines: a behaviour's frame-loop places
// lie past its first, and a game object's lists in its second.
void prefetchObject(const void* object) {
    const char* start = static_cast<const char*>(object);
    __builtin_prefetch(start);
    __builtin_prefetch(start + 64);
}

template <class T>
void prefetchAhead(const std::vector<T*>& items, std::size_t i) {
    if (i + kAhead < items.size()) prefetchObject(items[i + kAhead]);
}

}  // namespace

void Runtime::destroyObjectTree(GameObject& root) {
    // Every OnDisable of the tree, then every OnDestroy, in hierarchy order.
    // Those calls may add objects or components below the root; they go too,
    // in another round, so nothing below a freed object stays in the loop.
    constexpr int kMaxRounds = 8;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack;
    std::vector<Component*> candidates;
    std::vector<Component*> components;
    for (int round = 0;; ++round) {
        tree.clear();
        stack.assign(1, &root);
        std::size_t componentCount = 0;
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            tree.push_back(node);
            componentCount += node->components_.size();
            // Each child is asked for as it is queued: it comes off soon after.
            for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
                prefetchObject(it->get());
                stack.push_back(it->get());
            }
        }
        // Sized once: a level's tens of thousands of components would
        // otherwise be copied into ever larger blocks as the lists grow.
        candidates.clear();
        candidates.reserve(componentCount);
        components.clear();
        components.reserve(componentCount);
        bool nodesAlive = false;
        for (std::size_t i = 0; i < tree.size(); ++i) {
            prefetchAhead(tree, i);
            // The component list itself, once the object holding it is in.
            if (i + kAhead / 2 < tree.size()) __builtin_prefetch(tree[i + kAhead / 2]->components_.data());
            nodesAlive = nodesAlive || tree[i]->isAlive();
            for (const auto& component : tree[i]->components_) candidates.push_back(component.get());
        }
        // The OnDisable walk also keeps the components still alive (an
        // earlier round's are gone) for the walks after it.
        const bool withCalls = round < kMaxRounds;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            prefetchAhead(candidates, i);
            Component* component = candidates[i];
            if (!component->isAlive()) continue;
            components.push_back(component);
            auto* behaviour = withCalls ? component->asBehaviour() : nullptr;
            if (behaviour != nullptr && behaviour->awake_ && behaviour->enabled_ &&
                behaviour->gameObject().activeInHierarchy()) {
                disable(*behaviour);
            }
        }
        if (!nodesAlive && components.empty()) return;
        if (!withCalls)
            Debug::LogWarning("objects kept appearing below " + root.path() + " while it was destroyed");
        for (std::size_t i = 0; withCalls && i < components.size(); ++i) {
            prefetchAhead(components, i);
            Component* component = components[i];
            if (component->awake_ && component->isAlive()) {
                guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
        }
        for (std::size_t i = 0; i < components.size(); ++i) {
            prefetchAhead(components, i);
            retire(*components[i]);
        }
        for (std::size_t i = 0; i < tree.size(); ++i) {
            prefetchAhead(tree, i);
            tree[i]->markDestroyed();
        }
        if (!withCalls) return;
    }
}

// ---------------------------------------------------------------- frame loop

void Runtime::tick(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    time_.realtimeSinceStartup += realSeconds;
    // By index: a hook may add another (a network installing itself on first use).
    for (std::size_t i = 0; i < tickHooks_.size(); ++i) {
        // A failing hook (a simulated network) must not stop the game.
        try {
            const auto hook = tickHooks_[i];
            hook(realSeconds);
        } catch (const std::exception& error) {
            Debug::LogError(std::string("tick hook: ") + error.what());
        } catch (...) {
            Debug::LogError("tick hook: unknown exception");
        }
    }
    // A paused application stands still until the platform brings it back.
    if (isFrozen()) return;
    runFrame(realSeconds);
}

void Runtime::advanceClock(double realSeconds) {
    const double dt = std::min(realSeconds, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // The cap holds for game time too, also when the time scale speeds it up.
    time_.deltaTime = std::min(dt * time_.timeScale, time_.maximumDeltaTime);
    time_.time += time_.deltaTime;
    time_.smoothDeltaTime = time_.frameCount == 1
                                ? time_.deltaTime
                                : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2;
}

template <class Callback>
void Runtime::forEachBehaviour(detail::PhaseList& phase, const char* name, Callback callback) {
    phase.forEach([&](Behaviour& behaviour) {
        if (!behaviour.started_ || !behaviour.enabled_ || !behaviour.gameObject().activeInHierarchy() ||
            behaviour.gameObject().heldInHierarchy())
            return;
        guarded(behaviour, name, [&] { callback(behaviour); });
        if (phase.lacks(behaviour)) phase.leave(behaviour);
    });
}

void Runtime::runFixedSteps() {
    if (time_.timeScale <= 0.0) return;
    time_.fixedAccumulator += time_.deltaTime;
    while (time_.fixedAccumulator + detail::kStepEpsilon >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        forEachBehaviour(fixedUpdates_, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
        physics_->step(static_cast<float>(time_.fixedDeltaTime));
        if (!traceListeners_.empty()) {
            const physics::PhysicsWorld::Stats figures = physics_->stats();
            for (TraceListener* listener : traceListeners_)
                listener->physicsStepped(figures.bodies, figures.contacts, figures.triggerContacts);
        }
        deliverTriggerContacts();
        time_.inFixedStep = false;
    }
}

void Runtime::deliverTriggerContacts() {
    const auto inPlay = [](const physics::Collider& collider) {
        return collider.isAlive() && collider.enabled() && collider.gameObject().activeInHierarchy();
    };
    // Every script on the collider's object hears it, enabled or not, and so
    // do those on the object of the body it belongs to.
    const auto tell = [](GameObject& object, physics::Collider& other) {
        if (!object.activeInHierarchy()) return;
        const std::size_t count = object.components_.size();
        for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
            auto* behaviour = object.components_[i]->asBehaviour();
            if (behaviour == nullptr || !behaviour->isAlive() || !behaviour->awake_) continue;
            guarded(*behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(other); });
        }
    };
    const auto tellBoth = [&](physics::Collider& self, physics::Collider& other) {
        tell(self.gameObject(), other);
        physics::Rigidbody* body = self.attachedRigidbody();
        if (body != nullptr && &body->gameObject() != &self.gameObject()) tell(body->gameObject(), other);
    };
    for (const auto& contact : physics_->contactsBegun()) {
        if (!inPlay(*contact.a) || !inPlay(*contact.b)) continue;
        tellBoth(*contact.a, *contact.b);
        tellBoth(*contact.b, *contact.a);
    }
}

void Runtime::runFrame(double realSeconds) {
    advanceClock(realSeconds);
    input_.beginFrame();
    queue_.drain();
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        // Every behaviour that exists at start-up hears once that the
        // application is running, before its first Update.
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* behaviour = behaviours_[i];
            if (behaviour != nullptr && behaviour->gameObject().activeInHierarchy()) {
                guarded(*behaviour, "OnApplicationPause", [&] { behaviour->OnApplicationPause(false); });
            }
        }
    }
    flushStarts();
    runFixedSteps();
    forEachBehaviour(updates_, "Update", [](Behaviour& b) { b.Update(); });
    scheduler_.runDelayedCalls();
    scheduler_.resumeCoroutines();
    forEachBehaviour(lateUpdates_, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
    flushStarts();
    endOfFrame();
}

// docs/decisions.md, "A pause and a resume in one frame are both told".
void Runtime::notifyPause(bool paused) {
    application_.paused = paused;
    for (TraceListener* listener : traceListeners_) listener->applicationPaused(paused);
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour != nullptr && behaviour->gameObject().activeInHierarchy()) {
            guarded(*behaviour, "OnApplicationPause", [&] { behaviour->OnApplicationPause(paused); });
        }
    }
}

void Runtime::endOfFrame() {
    for (Object* target : scheduler_.takeDueDestroys()) requestDestroy(*target, 0.0f);

    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (const auto& ref : batch) {
            if (Object* target = ref.get()) destroyNow(*target);
        }
    }

    if (!pendingLoad_.empty()) {
        const std::string name = std::exchange(pendingLoad_, {});
        buildScene(name);
    }

    // Every change the platform reported is told, in order: an ad shown and
    // closed within one frame still pauses and resumes the game, as the
    // phone's activity would.
    for (const bool paused : std::exchange(application_.pauseChanges, {})) {
        if (paused != application_.paused) notifyPause(paused);
    }

    if (behavioursHaveGaps_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
        behavioursHaveGaps_ = false;
    }
}

}  // namespace engine
