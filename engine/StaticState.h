#pragma once

namespace engine {

// Process-wide state of the game (static fields, static events) that a test
// or a fresh scenario run must be able to return to its start values. Each
// layer's registration hands its resets over (a class's own through
// `ClassBuilder::staticReset`).
class StaticState {
public:
    using Reset = void (*)();
    // A reset handed over again (a registration run twice) is kept once.
    static void onReset(Reset reset);
    // Clears every static event and runs every reset, in the order given.
    static void resetAll();
};

}  // namespace engine
