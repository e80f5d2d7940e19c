#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Value.h"

namespace engine {

// What a control does when used: operations bound by name in the scene (the
// way an editor binds a control to a handler), then listeners added in code.
template <class... Args>
class UiEvent {
public:
    // Binds a registered operation of `target`. Without fixed arguments the
    // control's own value (if any) is passed on.
    void bind(Component& target, const std::string& operation, std::vector<Value> fixedArguments = {}) {
        const ClassInfo* cls = Registry::classOf(target);
        if (cls == nullptr || Registry::findOperation(*cls, operation) == nullptr) {
            throw RegistryError("cannot bind " + operation + ": " + readableTypeName(typeid(target)) +
                                " has no such registered operation");
        }
        bindings_.push_back({Ref<Component>(&target), operation, std::move(fixedArguments)});
    }

    void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }

    // By index: a handler may bind or add to this same event.
    void Invoke(Args... args) {
        const std::size_t bound = bindings_.size();
        for (std::size_t i = 0; i < bound; ++i) {
            const Binding binding = bindings_[i];
            Component* target = binding.target.get();
            if (target == nullptr) continue;
            if (!binding.arguments.empty() || sizeof...(Args) == 0) {
                Registry::invoke(*target, binding.operation, binding.arguments);
            } else {
                const std::vector<Value> passed{detail::toValue(args)...};
                Registry::invoke(*target, binding.operation, passed);
            }
        }
        const std::size_t listening = listeners_.size();
        for (std::size_t i = 0; i < listening; ++i) {
            const auto listener = listeners_[i];
            listener(args...);
        }
    }

    struct Binding {
        Ref<Component> target;
        std::string operation;
        std::vector<Value> arguments;
    };
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine
