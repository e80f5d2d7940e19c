#include "engine/detail/Lifecycle.h"

#include "engine/Runtime.h"

namespace engine::detail {

Scene& Lifecycle::sceneForNewObjects() { return Runtime::current().sceneForNewObjects(); }

void Lifecycle::componentAttached(Component& component) { Runtime::current().componentAttached(component); }

void Lifecycle::activationChanged(GameObject& object, bool nowActive) {
    Runtime::current().activationChanged(object, nowActive);
}

void Lifecycle::enabledChanged(Behaviour& behaviour) { Runtime::current().enabledChanged(behaviour); }

void Lifecycle::requestDestroy(Object& target, float delaySeconds) {
    Runtime::current().requestDestroy(target, delaySeconds);
}

void Lifecycle::forgetBehaviour(Behaviour& behaviour) {
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->forgetBehaviour(behaviour);
}

void Lifecycle::keepAcrossLoads(GameObject& object) { Runtime::current().keepAcrossLoads(object); }

}  // namespace engine::detail
