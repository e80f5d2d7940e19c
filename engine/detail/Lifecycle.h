#pragma once

namespace engine {
class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
}  // namespace engine

namespace engine::detail {

// What objects and components tell the running game about themselves, so it
// can run their lifecycle calls. Only engine/ uses it (tools/check-includes
// keeps engine/detail/ inside engine/); game code goes through GameObject,
// Behaviour and the static facades.
class Lifecycle {
public:
    static Scene& sceneForNewObjects();
    static void componentAttached(Component& component);
    static void activationChanged(GameObject& object, bool nowActive);
    static void enabledChanged(Behaviour& behaviour);
    static void requestDestroy(Object& target, float delaySeconds);
    // Takes a behaviour out of the frame loop (it is going away); nothing to
    // do once the game has shut down.
    static void forgetBehaviour(Behaviour& behaviour);
    static void keepAcrossLoads(GameObject& object);
};

}  // namespace engine::detail
