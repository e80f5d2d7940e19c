#include "engine/CallbackGuard.h"

#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/TypeName.h"

namespace engine {

std::string callbackName(const Component& component, const char* callback) {
    const ClassInfo* cls = Registry::classOf(component);
    return (cls != nullptr ? cls->name : readableTypeName(typeid(component))) + "." + callback;
}

}  // namespace engine
