#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable, namespace-free class name, for error messages.
std::string readableTypeName(const std::type_info& type);

template <class T>
std::string typeName() {
    return readableTypeName(typeid(T));
}

}  // namespace engine
