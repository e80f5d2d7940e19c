#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;
class Object;

// What the frame loop runs later: timed sequences (coroutines), delayed
// calls by name (Invoke) and delayed destroys. Everything it holds ends with
// its owner; the frame loop asks it once a frame for what has come due.
class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the body at once up to its first wait; the sequence then resumes
    // in the frame its wait ends. Not on an inactive object.
    void startCoroutine(Behaviour& owner, Coroutine routine);
    void stopCoroutines(const Behaviour& owner);
    // After the frame's Updates.
    void resumeCoroutines();

    // Calls the registered operation by name once `delaySeconds` of game time
    // have passed (never in the frame it was asked for).
    void invoke(Behaviour& owner, const std::string& operation, float delaySeconds);
    // One operation, or all of the owner's when `operation` is null.
    void cancelInvoke(const Behaviour& owner, const std::string* operation);
    bool isInvoking(const Behaviour& owner, const std::string& operation) const;
    // After the frame's Updates, before the sequences.
    void runDelayedCalls();

    void destroyLater(Object& target, double delaySeconds);
    // The targets whose delay has passed, for the frame's end.
    std::vector<Object*> takeDueDestroys();

    // The owner goes away: its sequences and delayed calls end.
    void forget(const Behaviour& owner);
    // The game goes away: every sequence ends.
    void endAll();

private:
    struct RunningCoroutine {
        Ref<Behaviour> owner;
        Coroutine::Handle handle;
        bool running = false;
        bool finished = false;
    };
    struct PendingInvoke {
        Ref<Behaviour> owner;
        std::string operation;
        double due;
        unsigned long long frame;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    void finishCoroutine(RunningCoroutine& routine);
    double heldTime(WaitCondition::Kind kind) const;
    static bool isHeld(const Object& target);

    const TimeState& time_;
    std::vector<std::unique_ptr<RunningCoroutine>> coroutines_;
    std::vector<PendingInvoke> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
};

}  // namespace engine
