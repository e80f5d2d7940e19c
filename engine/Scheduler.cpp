#include "engine/Scheduler.h"

#include <algorithm>
#include <charconv>

#include "engine/CallbackGuard.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"

namespace engine {

namespace detail {
double decimalSeconds(float seconds) {
    // Durations are written as decimals, and 0.1f is 0.100000001490116...:
    // take the shortest decimal that reads back as the same float, so a 0.1 s
    // wait ends on the frame at 0.1 s and not one frame later.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, value);
    return value;
}

void beginWait(WaitCondition& wait, WaitCondition::Kind kind, double seconds) {
    TimeState& time = Runtime::current().time();
    wait.kind = kind;
    wait.frame = time.frameCount;
    wait.until =
        kind == WaitCondition::Kind::RealTime ? time.realtimeSinceStartup + seconds : time.time + seconds;
}
}  // namespace detail

Scheduler::~Scheduler() { endAll(); }

// A held owner's waits are pushed back by each frame that passes, so they
// keep what they had left.
double Scheduler::heldTime(WaitCondition::Kind kind) const {
    switch (kind) {
        case WaitCondition::Kind::GameTime:
            return time_.deltaTime;
        case WaitCondition::Kind::RealTime:
            return time_.unscaledDeltaTime;
        case WaitCondition::Kind::NextFrame:
            return 0.0;
    }
    return 0.0;
}

bool Scheduler::isHeld(const Object& target) {
    if (const auto* object = dynamic_cast<const GameObject*>(&target)) return object->heldInHierarchy();
    if (const auto* component = dynamic_cast<const Component*>(&target))
        return component->gameObject().heldInHierarchy();
    return false;
}

// ---------------------------------------------------------------- sequences

void Scheduler::startCoroutine(Behaviour& owner, Coroutine routine) {
    if (!owner.gameObject().activeInHierarchy()) {
        // It would end at once anyway: deactivation ends an object's sequences.
        Debug::LogError(callbackName(owner, "StartCoroutine") +
                        ": coroutine couldn't be started because the game object '" +
                        owner.gameObject().path() + "' is inactive");
        return;
    }
    auto running = std::make_unique<RunningCoroutine>();
    running->owner = &owner;
    running->handle = routine.release();
    if (!running->handle) return;
    RunningCoroutine& started = *running;
    coroutines_.push_back(std::move(running));
    // The body runs at once up to its first wait.
    started.running = true;
    started.handle.resume();
    started.running = false;
    if (started.handle.done() || started.finished) finishCoroutine(started);
}

void Scheduler::finishCoroutine(RunningCoroutine& routine) {
    routine.finished = true;
    if (routine.running || !routine.handle) return;
    if (auto error = routine.handle.promise().error) {
        routine.handle.promise().error = nullptr;
        Behaviour* owner = routine.owner.get();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Debug::LogError((owner ? callbackName(*owner, "coroutine") : std::string("coroutine")) + ": " +
                            e.what());
        } catch (...) {
            Debug::LogError("coroutine: unknown exception");
        }
    }
    routine.handle.destroy();
    routine.handle = {};
}

void Scheduler::stopCoroutines(const Behaviour& owner) {
    for (auto& routine : coroutines_) {
        if (!routine->finished && routine->owner.get() == &owner) finishCoroutine(*routine);
    }
}

void Scheduler::endAll() {
    for (auto& routine : coroutines_) finishCoroutine(*routine);
}

void Scheduler::resumeCoroutines() {
    const std::size_t count = coroutines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningCoroutine& routine = *coroutines_[i];
        if (routine.finished) continue;
        Behaviour* owner = routine.owner.get();
        if (owner == nullptr) {
            finishCoroutine(routine);
            continue;
        }
        WaitCondition& wait = routine.handle.promise().wait;
        if (time_.frameCount <= wait.frame) continue;
        if (owner->gameObject().heldInHierarchy()) {
            wait.until += heldTime(wait.kind);
            continue;
        }
        const bool due =
            wait.kind == WaitCondition::Kind::NextFrame ||
            (wait.kind == WaitCondition::Kind::GameTime && time_.time + detail::kStepEpsilon >= wait.until) ||
            (wait.kind == WaitCondition::Kind::RealTime &&
             time_.realtimeSinceStartup + detail::kStepEpsilon >= wait.until);
        if (!due) continue;
        routine.running = true;
        routine.handle.resume();
        routine.running = false;
        if (routine.finished || routine.handle.done()) finishCoroutine(routine);
    }
    std::erase_if(coroutines_, [](const auto& routine) { return routine->finished && !routine->handle; });
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::invoke(Behaviour& owner, const std::string& operation, float delaySeconds) {
    const ClassInfo* cls = Registry::classOf(owner);
    if (cls == nullptr || Registry::findOperation(*cls, operation) == nullptr) {
        Debug::LogError("Trying to Invoke method: " + (cls ? cls->name : readableTypeName(typeid(owner))) +
                        "." + operation + " couldn't be called.");
        return;
    }
    invokes_.push_back({Ref<Behaviour>(&owner), operation,
                        time_.time + std::max(0.0, detail::decimalSeconds(delaySeconds)), time_.frameCount});
}

void Scheduler::cancelInvoke(const Behaviour& owner, const std::string* operation) {
    for (auto& pending : invokes_) {
        if (pending.owner.get() == &owner && (operation == nullptr || pending.operation == *operation)) {
            pending.cancelled = true;
        }
    }
}

bool Scheduler::isInvoking(const Behaviour& owner, const std::string& operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& pending) {
        return !pending.cancelled && pending.owner.get() == &owner && pending.operation == operation;
    });
}

void Scheduler::runDelayedCalls() {
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        Behaviour* owner = invokes_[i].owner.get();
        if (owner == nullptr) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (owner->gameObject().heldInHierarchy()) {
            invokes_[i].due += time_.deltaTime;
            continue;
        }
        if (time_.frameCount <= invokes_[i].frame || time_.time + detail::kStepEpsilon < invokes_[i].due)
            continue;
        invokes_[i].cancelled = true;
        const std::string operation = invokes_[i].operation;  // the list may grow during the call
        guarded(*owner, operation.c_str(), [&] { Registry::invoke(*owner, operation); });
    }
    std::erase_if(invokes_, [](const PendingInvoke& pending) { return pending.cancelled; });
}

// ---------------------------------------------------------------- delayed destroys

void Scheduler::destroyLater(Object& target, double delaySeconds) {
    delayedDestroys_.push_back({Ref<Object>(&target), time_.time + delaySeconds});
}

std::vector<Object*> Scheduler::takeDueDestroys() {
    std::vector<Object*> due;
    for (auto& delayed : delayedDestroys_) {
        Object* target = delayed.target.get();
        if (target != nullptr && isHeld(*target)) {
            delayed.due += time_.deltaTime;
            continue;
        }
        if (target != nullptr && time_.time + detail::kStepEpsilon >= delayed.due) {
            due.push_back(target);
            delayed.target.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    return due;
}

void Scheduler::forget(const Behaviour& owner) {
    stopCoroutines(owner);
    cancelInvoke(owner, nullptr);
}

}  // namespace engine
