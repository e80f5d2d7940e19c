#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Object;

// A member of a registered enumeration, by type, number and name.
struct EnumValue {
    std::string type;
    int value = 0;
    std::string name;
    friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

// A reference to a scene object as the inspector sees it (null when empty).
struct ObjectValue {
    const Object* target = nullptr;
    friend bool operator==(const ObjectValue&, const ObjectValue&) = default;
};

// A sequence of scene objects, first element first (stacks: top first).
struct ObjectListValue {
    std::vector<const Object*> items;
    friend bool operator==(const ObjectListValue&, const ObjectListValue&) = default;
};

// What an operation takes or returns and what a field holds, as seen by the
// inspector, the scenario runner and scene wiring.
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, EnumValue, ObjectValue,
                           ObjectListValue>;

// What a Value holds.
enum class ValueType { Nothing, Bool, Int, Float, String, Enum, Object, ObjectList };
ValueType valueType(const Value& value);
// "a bool", "an int"...: for messages.
std::string describeValueType(const Value& value);

}  // namespace engine
