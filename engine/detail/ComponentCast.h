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
// fell in it. Only the first look at each type pays for the cast. Type
// records lie close together, so their addresses are mixed before they pick
// a slot: taken as they are, a person's own components would keep evicting
// one another.
template <class T, class Base>
T* componentCast(Base* component) {
    if constexpr (!std::is_base_of_v<Base, T>) {
        return dynamic_cast<T*>(component);
    } else {
        struct Seen {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        constexpr int kSlotBits = 8;
        thread_local std::array<Seen, std::size_t{1} << kSlotBits> seen{};
        const std::type_info& type = typeid(*component);
        const std::uint64_t mixed =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) * 0x9E3779B97F4A7C15ull;
        Seen& slot = seen[static_cast<std::size_t>(mixed >> (64 - kSlotBits))];
        if (slot.type != &type) slot = {&type, dynamic_cast<T*>(component) != nullptr};
        return slot.is ? static_cast<T*>(component) : nullptr;
    }
}

}  // namespace engine::detail
