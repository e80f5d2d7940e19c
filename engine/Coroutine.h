#pragma once

// The web build takes <coroutine> from platform/web/std:
// docs/decisions.md, "The browser build fills four gaps of emcc's C++ library from one folder".
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// What a suspended timed sequence waits for.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime };
    Kind kind = Kind::NextFrame;
    double until = 0.0;            // game or real seconds, by kind
    unsigned long long frame = 0;  // the frame in which the wait began
};

// A timed sequence: a C++20 coroutine started by a behaviour with
// StartCoroutine and resumed by the frame loop.
class Coroutine {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
void beginWait(WaitCondition& wait, WaitCondition::Kind kind, double seconds);
// The decimal a float duration was written as (0.1f -> 0.1).
double decimalSeconds(float seconds);
}  // namespace detail

// Resumes on the first frame whose game time reaches now + seconds (never in
// the frame it began; never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::beginWait(h.promise().wait, WaitCondition::Kind::GameTime, detail::decimalSeconds(seconds));
    }
    void await_resume() const noexcept {}
};

// The same in unscaled real time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::beginWait(h.promise().wait, WaitCondition::Kind::RealTime, detail::decimalSeconds(seconds));
    }
    void await_resume() const noexcept {}
};

// Resumes after all Updates of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        detail::beginWait(h.promise().wait, WaitCondition::Kind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
