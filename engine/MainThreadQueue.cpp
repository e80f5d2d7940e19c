#include "engine/MainThreadQueue.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

void MainThreadQueue::enqueue(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(work_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& error) {
            Debug::LogError(std::string("main-thread work: ") + error.what());
        } catch (...) {
            Debug::LogError("main-thread work: unknown exception");
        }
    }
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

void MainThreadQueue::post(std::function<void()> work) {
    // Work that arrives once the game has shut down has nobody left to run it.
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->queue().enqueue(std::move(work));
}

void runOnMainThread(std::function<void()> work) {
    Runtime* runtime = Runtime::tryCurrent();
    if (runtime == nullptr) return;
    if (runtime->queue().onMainThread()) {
        work();
        return;
    }
    runtime->queue().enqueue(std::move(work));
}

bool MainThreadQueue::isMainThread() { return Runtime::current().queue().onMainThread(); }

}  // namespace engine
