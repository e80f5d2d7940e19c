#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/StaticState.h"
#include "engine/Value.h"

namespace engine {

class Component;

// An operation, argument or field that does not fit what the caller gave.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Names of the members of an enumeration, so values can be given and shown
// by name.
class EnumRegistry {
public:
    static void add(std::type_index type, std::string typeName,
                    std::vector<std::pair<int, std::string>> members);
    static const std::vector<std::pair<int, std::string>>* members(std::type_index type);
    static std::string typeName(std::type_index type);
    static EnumValue make(std::type_index type, int value);
};

template <class E>
void registerEnum(std::string typeName, std::vector<std::pair<int, std::string>> members) {
    static_assert(std::is_enum_v<E>);
    EnumRegistry::add(typeid(E), std::move(typeName), std::move(members));
}

// What one parameter of an operation takes: a bool, an int, a float, a
// string, or a member of the enumeration `enumName`.
struct ParameterType {
    ValueType type = ValueType::String;
    std::string enumName;
    // "bool", "int", "float", "string", or the enumeration's name.
    std::string name() const;
    friend bool operator==(const ParameterType& parameter, std::string_view name) {
        return parameter.name() == name;
    }
};

struct OperationInfo {
    std::string name;
    std::vector<ParameterType> parameterTypes;
    bool isStatic = false;
    // `self` is null for static operations.
    std::function<Value(Component* self, std::span<const Value> args)> invoke;
};

struct FieldInfo {
    std::string name;
    bool isStatic = false;
    std::function<Value(const Component* self)> get;
    // Empty when the field cannot be set from text (references, lists).
    std::function<void(Component* self, const Value& value)> set;
    // Element access for list fields.
    std::function<std::size_t(const Component* self)> length;
};

struct StaticEventInfo {
    std::string name;
    const EventBase* event;
};

// The inspector's view of a component class: its public operations, its
// fields worth inspecting and its static events, by their game names.
struct ClassInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::vector<std::type_index> bases;
    std::map<std::string, OperationInfo> operations;
    std::map<std::string, FieldInfo> fields;
    std::map<std::string, StaticEventInfo> events;
    // The class's single-instance accessor, when it has one.
    std::function<Component*()> instance;
    std::function<bool(const Component&)> isInstanceOf;
};

class Registry {
public:
    static ClassInfo& define(std::type_index type, const std::string& name);
    static const ClassInfo* find(const std::string& name);
    static const ClassInfo* find(std::type_index type);
    // Looks in the class and then in its registered bases.
    static const OperationInfo* findOperation(const ClassInfo& cls, const std::string& name);
    static const FieldInfo* findField(const ClassInfo& cls, const std::string& name);
    // The most derived registered class of a component: its own class, or for
    // an unregistered subclass the nearest registered class it derives from
    // (declare bases with `.base<B>()` so "nearest" can be told).
    static const ClassInfo* classOf(const Component& component);
    static std::vector<const ClassInfo*> all();

    // Calls a named operation on a component, checking the arguments.
    static Value invoke(Component& self, const std::string& operation, std::span<const Value> args = {});
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Value toValue(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<U>) {
        return EnumRegistry::make(typeid(U), static_cast<int>(value));
    } else if constexpr (std::is_integral_v<U>) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        return static_cast<float>(value);
    } else if constexpr (std::is_convertible_v<U, std::string>) {
        return std::string(value);
    } else if constexpr (IsRef<U>::value) {
        return ObjectValue{value.get()};
    } else if constexpr (std::is_pointer_v<U>) {
        return ObjectValue{value};
    } else if constexpr (IsVector<U>::value) {
        ObjectListValue list;
        for (const auto& item : value) list.items.push_back(std::get<ObjectValue>(toValue(item)).target);
        return list;
    } else {
        static_assert(sizeof(U) == 0, "this type cannot be shown by the inspector");
    }
}

std::int32_t valueAsInt(const Value& value, const char* what);
float valueAsFloat(const Value& value);
bool valueAsBool(const Value& value);
std::string valueAsString(const Value& value);
int valueAsEnum(const Value& value, std::type_index type);

template <class T>
T fromValue(const Value& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return valueAsBool(value);
    } else if constexpr (std::is_enum_v<U>) {
        return static_cast<U>(valueAsEnum(value, typeid(U)));
    } else if constexpr (std::is_integral_v<U>) {
        return static_cast<U>(valueAsInt(value, "an int"));
    } else if constexpr (std::is_floating_point_v<U>) {
        return static_cast<U>(valueAsFloat(value));
    } else if constexpr (std::is_same_v<U, std::string>) {
        return valueAsString(value);
    } else {
        static_assert(sizeof(U) == 0, "this type cannot be given as an argument");
    }
}

template <class T>
constexpr bool settableFromText() {
    using U = std::remove_cvref_t<T>;
    return std::is_arithmetic_v<U> || std::is_enum_v<U> || std::is_same_v<U, std::string>;
}

template <class T>
ParameterType parameterType() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return {ValueType::Bool, {}};
    else if constexpr (std::is_enum_v<U>)
        return {ValueType::Enum, EnumRegistry::typeName(typeid(U))};
    else if constexpr (std::is_integral_v<U>)
        return {ValueType::Int, {}};
    else if constexpr (std::is_floating_point_v<U>)
        return {ValueType::Float, {}};
    else
        return {ValueType::String, {}};
}

void checkArity(const std::string& operation, std::size_t expected, std::size_t given);
[[noreturn]] void rethrowWithContext(const std::string& context, const RegistryError& error);

// Argument `index` of `operation`, converted; a mismatch names both.
template <class T>
T argumentAt(const std::string& operation, std::span<const Value> args, std::size_t index) {
    try {
        return fromValue<T>(args[index]);
    } catch (const RegistryError& error) {
        rethrowWithContext(operation + " argument " + std::to_string(index + 1), error);
    }
}

// Converts a value for field `field`; a mismatch names the field.
template <class T>
T fieldValue(const std::string& field, const Value& value) {
    try {
        return fromValue<T>(value);
    } catch (const RegistryError& error) {
        rethrowWithContext(field, error);
    }
}

template <class R, class Call>
Value callAndWrap(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return std::monostate{};
    } else {
        return toValue(call());
    }
}

}  // namespace detail

// Declarative description of one component class, used from the class's own
// source file through ENGINE_REGISTER_AS.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {
        info_.isInstanceOf = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (requires { T::instance(); }) {
            info_.instance = [] { return static_cast<Component*>(T::instance()); };
        }
    }

    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.emplace_back(typeid(B));
        return *this;
    }

    ClassBuilder& instanceAccessor(std::function<Component*()> accessor) {
        info_.instance = std::move(accessor);
        return *this;
    }

    template <class R, class C, class... A>
    ClassBuilder& operation(const std::string& name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        return addOperation<R, A...>(name, false, [method](Component* self, auto&&... args) -> R {
            return (dynamic_cast<T&>(*self).*method)(std::forward<decltype(args)>(args)...);
        });
    }

    template <class R, class C, class... A>
    ClassBuilder& operation(const std::string& name, R (C::*method)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        return addOperation<R, A...>(name, false, [method](Component* self, auto&&... args) -> R {
            return (dynamic_cast<const T&>(*self).*method)(std::forward<decltype(args)>(args)...);
        });
    }

    template <class R, class... A>
    ClassBuilder& staticOperation(const std::string& name, R (*function)(A...)) {
        return addOperation<R, A...>(name, true, [function](Component*, auto&&... args) -> R {
            return function(std::forward<decltype(args)>(args)...);
        });
    }

    template <class F, class C>
    ClassBuilder& field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f{name, false, {}, {}, {}};
        f.get = [member](const Component* self) {
            return detail::toValue(dynamic_cast<const T&>(*self).*member);
        };
        if constexpr (detail::settableFromText<F>()) {
            f.set = [member, qualified = info_.name + "." + name](Component* self, const Value& v) {
                dynamic_cast<T&>(*self).*member = detail::fieldValue<F>(qualified, v);
            };
        }
        if constexpr (detail::IsVector<F>::value) {
            f.length = [member](const Component* self) {
                return (dynamic_cast<const T&>(*self).*member).size();
            };
        }
        info_.fields[name] = std::move(f);
        return *this;
    }

    template <class F>
    ClassBuilder& staticField(const std::string& name, F* variable) {
        FieldInfo f{name, true, {}, {}, {}};
        f.get = [variable](const Component*) { return detail::toValue(*variable); };
        if constexpr (detail::settableFromText<F>()) {
            f.set = [variable, qualified = info_.name + "." + name](Component*, const Value& v) {
                *variable = detail::fieldValue<F>(qualified, v);
            };
        }
        info_.fields[name] = std::move(f);
        return *this;
    }

    // A static property read (and written) through functions.
    template <class F>
    ClassBuilder& staticProperty(const std::string& name, F (*getter)(), void (*setter)(F) = nullptr) {
        FieldInfo f{name, true, {}, {}, {}};
        f.get = [getter](const Component*) { return detail::toValue(getter()); };
        if (setter != nullptr) {
            f.set = [setter, qualified = info_.name + "." + name](Component*, const Value& v) {
                setter(detail::fieldValue<F>(qualified, v));
            };
        }
        info_.fields[name] = std::move(f);
        return *this;
    }

    // An instance property read through a const member function.
    template <class F, class C>
    ClassBuilder& property(const std::string& name, F (C::*getter)() const) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f{name, false, {}, {}, {}};
        f.get = [getter](const Component* self) {
            return detail::toValue((dynamic_cast<const T&>(*self).*getter)());
        };
        info_.fields[name] = std::move(f);
        return *this;
    }

    // An instance property read and written through the class's own
    // functions (a member function or a callable taking T& and the value), so
    // whatever the setter does on a change (check, store, raise) also happens
    // when the inspector or a script sets it.
    template <class F, class C, class Setter>
    requires std::invocable<Setter, T&, F> ClassBuilder& property(const std::string& name,
                                                                  F (C::*getter)() const, Setter setter) {
        property(name, getter);
        info_.fields[name].set = [setter, qualified = info_.name + "." + name](Component* self,
                                                                               const Value& v) {
            std::invoke(setter, dynamic_cast<T&>(*self), detail::fieldValue<F>(qualified, v));
        };
        return *this;
    }

    // Puts the class's process-wide state (static fields, caches) back to its
    // start values on every engine::StaticState::resetAll().
    ClassBuilder& staticReset(StaticState::Reset reset) {
        StaticState::onReset(reset);
        return *this;
    }

    template <class... A>
    ClassBuilder& staticEvent(const std::string& name, const Event<A...>& event) {
        info_.events[name] = StaticEventInfo{name, &event};
        return *this;
    }

private:
    template <class R, class... A, class Call>
    ClassBuilder& addOperation(const std::string& name, bool isStatic, Call call) {
        OperationInfo op{name, {detail::parameterType<A>()...}, isStatic, {}};
        op.invoke = [qualified = info_.name + "." + name, call](Component* self,
                                                                std::span<const Value> args) -> Value {
            detail::checkArity(qualified, sizeof...(A), args.size());
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return detail::callAndWrap<R>([&]() -> R {
                    return call(self, detail::argumentAt<std::tuple_element_t<I, std::tuple<A...>>>(
                                          qualified, args, I)...);
                });
            }
            (std::index_sequence_for<A...>{});
        };
        info_.operations[name] = std::move(op);
        return *this;
    }

    ClassInfo& info_;
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Describes a component class under the name scenes, scripts and the trace
// know it by, in the class's own source file:
//   ENGINE_REGISTER_AS(HitReaction, "TestScript") { cls.operation("HitRagdoll", &HitReaction::HitRagdoll); }
// It defines `void registerHitReaction()` and runs nothing by itself: the
// layer's registration list calls it, so every class is described in a known
// order before the first object is made.
#define ENGINE_REGISTER_AS(Type, Name)                                                        \
    static void ENGINE_CONCAT(engineDescribe_, Type)(::engine::ClassBuilder<Type> & cls);     \
    void ENGINE_CONCAT(register, Type)();                                                     \
    void ENGINE_CONCAT(register, Type)() {                                                    \
        ::engine::ClassBuilder<Type> builder(::engine::Registry::define(typeid(Type), Name)); \
        ENGINE_CONCAT(engineDescribe_, Type)(builder);                                        \
    }                                                                                         \
    static void ENGINE_CONCAT(engineDescribe_, Type)([[maybe_unused]] ::engine::ClassBuilder<Type> & cls)
