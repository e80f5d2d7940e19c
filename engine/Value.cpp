#include "engine/Value.h"

#include <type_traits>

namespace engine {

ValueType valueType(const Value& value) {
    return std::visit(
        [](const auto& held) {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>)
                return ValueType::Nothing;
            else if constexpr (std::is_same_v<H, bool>)
                return ValueType::Bool;
            else if constexpr (std::is_same_v<H, std::int32_t>)
                return ValueType::Int;
            else if constexpr (std::is_same_v<H, float>)
                return ValueType::Float;
            else if constexpr (std::is_same_v<H, std::string>)
                return ValueType::String;
            else if constexpr (std::is_same_v<H, EnumValue>)
                return ValueType::Enum;
            else if constexpr (std::is_same_v<H, ObjectValue>)
                return ValueType::Object;
            else
                return ValueType::ObjectList;
        },
        value);
}

std::string describeValueType(const Value& value) {
    switch (valueType(value)) {
        case ValueType::Nothing:
            return "nothing";
        case ValueType::Bool:
            return "a bool";
        case ValueType::Int:
            return "an int";
        case ValueType::Float:
            return "a float";
        case ValueType::String:
            return "a string";
        case ValueType::Enum:
            return "an enum member";
        case ValueType::Object:
            return "an object reference";
        case ValueType::ObjectList:
            return "a list";
    }
    return "a value";
}

}  // namespace engine
