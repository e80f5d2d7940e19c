#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work handed to the game from other threads (ad SDK callbacks above all).
// It runs on the main thread at the start of the next frame, in the order it
// was posted.
class MainThreadQueue {
public:
    MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

    // Safe from any thread.
    void enqueue(std::function<void()> work);
    // Runs everything posted before this call; work posted while it runs
    // waits for the next frame.
    void drain();
    std::size_t pending() const;
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Posts to the running game's queue.
    static void post(std::function<void()> work);
    static bool isMainThread();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    std::thread::id mainThread_;
};

// Runs `work` now when called on the main thread; from any other thread it
// runs on the main thread at the start of the next frame. Without a running
// game there is nobody to run it, and it is dropped.
void runOnMainThread(std::function<void()> work);

}  // namespace engine
