#pragma once

#include <functional>

namespace engine {

// Process-wide state of the game (static fields, static events) that a test
// or a fresh scenario run must be able to return to its start values.
class StaticState {
public:
    static void onReset(std::function<void()> reset);
    // Clears every static event and runs every registered reset.
    static void resetAll();
};

namespace detail {
struct StaticResetRegistrar {
    explicit StaticResetRegistrar(void (*reset)()) { StaticState::onReset(reset); }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Registers the block that follows as a reset of process-wide state:
//   ENGINE_STATIC_RESET { GameController::_gameStatus = GameStatus::INGAME; }
#define ENGINE_STATIC_RESET                                                                   \
    static void ENGINE_CONCAT(engineStaticReset_, __LINE__)();                                \
    static const ::engine::detail::StaticResetRegistrar ENGINE_CONCAT(                        \
        engineStaticResetRegistrar_, __LINE__){&ENGINE_CONCAT(engineStaticReset_, __LINE__)}; \
    static void ENGINE_CONCAT(engineStaticReset_, __LINE__)()
