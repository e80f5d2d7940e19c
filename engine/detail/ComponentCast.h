#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

// `component` as a T, or null. GetComponent asks this of every component it
// passes, and a dynamic_cast that fails walks the component's whole class
// tree comparing type names; so the answer is remembered per dynamic type,
// in a small table per thread and per T whose slot keeps the last type that
// fell in it. Only the first look at each type pays for the cast.
template <class T, class Base>
T* componentCast(Base* component) {
    if constexpr (!std::is_base_of_v<Base, T>) {
        return dynamic_cast<T*>(component);
    } else {
        struct Seen {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        thread_local std::array<Seen, 64> seen{};
        const std::type_info& type = typeid(*component);
        Seen& slot = seen[(reinterpret_cast<std::uintptr_t>(&type) >> 3) % seen.size()];
        if (slot.type != &type) slot = {&type, dynamic_cast<T*>(component) != nullptr};
        return slot.is ? static_cast<T*>(component) : nullptr;
    }
}

}  // namespace engine::detail
