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
// one another. Each slot holds two types, so two busy types that mix to the
// same slot do not keep evicting each other either.
template <class T, class Base>
T* componentCast(Base* component) {
    if constexpr (!std::is_base_of_v<Base, T>) {
        return dynamic_cast<T*>(component);
    } else {
        struct Seen {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        constexpr int kSlotBits = 7;
        thread_local std::array<std::array<Seen, 2>, std::size_t{1} << kSlotBits> seen{};
        const std::type_info& type = typeid(*component);
        const std::uint64_t mixed =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) * 0x9E3779B97F4A7C15ull;
        auto& slot = seen[static_cast<std::size_t>(mixed >> (64 - kSlotBits))];
        bool is;
        if (slot[0].type == &type) {
            is = slot[0].is;
        } else if (slot[1].type == &type) {
            is = slot[1].is;
        } else {
            // The newest in front; the one it displaces keeps the second place.
            slot[1] = slot[0];
            slot[0] = {&type, dynamic_cast<T*>(component) != nullptr};
            is = slot[0].is;
        }
        return is ? static_cast<T*>(component) : nullptr;
    }
}

}  // namespace engine::detail
