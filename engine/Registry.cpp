#include "engine/Registry.h"

#include <cmath>

#include "engine/Component.h"

namespace engine {
namespace {

struct EnumEntry {
    std::string typeName;
    std::vector<std::pair<int, std::string>> members;
};

std::map<std::type_index, EnumEntry>& enums() {
    static std::map<std::type_index, EnumEntry> instance;
    return instance;
}

struct Classes {
    std::map<std::type_index, ClassInfo> byType;
    std::map<std::string, std::type_index> byName;
    // classOf answers for unregistered subclasses, found by a search.
    std::map<std::type_index, const ClassInfo*> nearest;
};

Classes& classes() {
    static Classes instance;
    return instance;
}

// True when `derived` lists `base` among its registered bases, at any depth.
bool derivesFrom(const ClassInfo& derived, const ClassInfo& base) {
    for (const auto& type : derived.bases) {
        if (type == base.type) return true;
        auto it = classes().byType.find(type);
        if (it != classes().byType.end() && derivesFrom(it->second, base)) return true;
    }
    return false;
}

}  // namespace

std::string ParameterType::name() const {
    switch (type) {
        case ValueType::Bool:
            return "bool";
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::Enum:
            return enumName;
        default:
            return "string";
    }
}

void EnumRegistry::add(std::type_index type, std::string typeName,
                       std::vector<std::pair<int, std::string>> members) {
    enums()[type] = EnumEntry{std::move(typeName), std::move(members)};
}

const std::vector<std::pair<int, std::string>>* EnumRegistry::members(std::type_index type) {
    auto it = enums().find(type);
    return it == enums().end() ? nullptr : &it->second.members;
}

std::string EnumRegistry::typeName(std::type_index type) {
    auto it = enums().find(type);
    return it == enums().end() ? std::string("enum") : it->second.typeName;
}

EnumValue EnumRegistry::make(std::type_index type, int value) {
    EnumValue result{typeName(type), value, std::to_string(value)};
    if (const auto* list = members(type)) {
        for (const auto& [number, name] : *list) {
            if (number == value) result.name = name;
        }
    }
    return result;
}

ClassInfo& Registry::define(std::type_index type, const std::string& name) {
    auto& all = classes();
    ClassInfo& info = all.byType[type];
    // Described afresh: registering a class again (a test's own probe in
    // every case) replaces what it said before instead of adding to it.
    if (auto old = all.byName.find(info.name); old != all.byName.end() && old->second == type) {
        all.byName.erase(old);
    }
    info = ClassInfo{};
    info.name = name;
    info.type = type;
    all.byName.insert_or_assign(name, type);
    all.nearest.clear();
    return info;
}

const ClassInfo* Registry::find(const std::string& name) {
    auto& all = classes();
    auto it = all.byName.find(name);
    return it == all.byName.end() ? nullptr : &all.byType.at(it->second);
}

const ClassInfo* Registry::find(std::type_index type) {
    auto& all = classes();
    auto it = all.byType.find(type);
    return it == all.byType.end() ? nullptr : &it->second;
}

const OperationInfo* Registry::findOperation(const ClassInfo& cls, const std::string& name) {
    if (auto it = cls.operations.find(name); it != cls.operations.end()) return &it->second;
    for (const auto& base : cls.bases) {
        if (const ClassInfo* baseInfo = find(base)) {
            if (const OperationInfo* op = findOperation(*baseInfo, name)) return op;
        }
    }
    return nullptr;
}

const FieldInfo* Registry::findField(const ClassInfo& cls, const std::string& name) {
    if (auto it = cls.fields.find(name); it != cls.fields.end()) return &it->second;
    for (const auto& base : cls.bases) {
        if (const ClassInfo* baseInfo = find(base)) {
            if (const FieldInfo* field = findField(*baseInfo, name)) return field;
        }
    }
    return nullptr;
}

const ClassInfo* Registry::classOf(const Component& component) {
    const std::type_index type(typeid(component));
    if (const ClassInfo* exact = find(type)) return exact;
    auto& all = classes();
    if (auto it = all.nearest.find(type); it != all.nearest.end()) return it->second;
    const ClassInfo* best = nullptr;
    for (const auto& [candidateType, candidate] : all.byType) {
        if (!candidate.isInstanceOf || !candidate.isInstanceOf(component)) continue;
        if (best == nullptr || derivesFrom(candidate, *best)) best = &candidate;
    }
    all.nearest.emplace(type, best);
    return best;
}

std::vector<const ClassInfo*> Registry::all() {
    std::vector<const ClassInfo*> result;
    for (const auto& [type, info] : classes().byType) result.push_back(&info);
    return result;
}

Value Registry::invoke(Component& self, const std::string& operation, std::span<const Value> args) {
    const ClassInfo* cls = classOf(self);
    if (cls == nullptr) {
        throw RegistryError("the class " + readableTypeName(typeid(self)) + " has no registered operations");
    }
    const OperationInfo* op = findOperation(*cls, operation);
    if (op == nullptr) throw RegistryError(cls->name + " has no operation " + operation);
    return op->invoke(&self, args);
}

namespace detail {

void rethrowWithContext(const std::string& context, const RegistryError& error) {
    throw RegistryError(context + ": " + error.what());
}

void checkArity(const std::string& operation, std::size_t expected, std::size_t given) {
    if (expected != given) {
        throw RegistryError(operation + " takes " + std::to_string(expected) + " argument" +
                            (expected == 1 ? "" : "s") + ", got " + std::to_string(given));
    }
}

std::int32_t valueAsInt(const Value& value, const char* what) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    throw RegistryError(std::string("expected ") + what + ", got " + describeValueType(value));
}

float valueAsFloat(const Value& value) {
    if (const auto* f = std::get_if<float>(&value)) return *f;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return static_cast<float>(*i);
    throw RegistryError("expected a float, got " + describeValueType(value));
}

bool valueAsBool(const Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    throw RegistryError("expected a bool, got " + describeValueType(value));
}

std::string valueAsString(const Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    throw RegistryError("expected a string, got " + describeValueType(value));
}

int valueAsEnum(const Value& value, std::type_index type) {
    const auto* members = EnumRegistry::members(type);
    const std::string typeName = EnumRegistry::typeName(type);
    auto known = [&](int number) {
        if (members == nullptr) return true;
        for (const auto& [n, name] : *members) {
            if (n == number) return true;
        }
        return false;
    };
    if (const auto* e = std::get_if<EnumValue>(&value)) {
        if (members != nullptr) {
            for (const auto& [n, name] : *members) {
                if (name == e->name) return n;
            }
            throw RegistryError(typeName + " has no member " + e->name);
        }
        return e->value;
    }
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        if (!known(*i)) throw RegistryError(typeName + " has no member numbered " + std::to_string(*i));
        return *i;
    }
    if (const auto* s = std::get_if<std::string>(&value); s != nullptr && members != nullptr) {
        for (const auto& [n, name] : *members) {
            if (name == *s) return n;
        }
        throw RegistryError(typeName + " has no member " + *s);
    }
    throw RegistryError("expected a member of " + typeName + ", got " + describeValueType(value));
}

}  // namespace detail
}  // namespace engine
