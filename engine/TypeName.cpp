#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop every namespace, also inside template arguments: "vector<Foo>".
    const std::string anonymous = "(anonymous namespace)::";
    for (auto at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous, at)) {
        name.erase(at, anonymous.size());
    }
    auto isIdentifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::string readable;
    std::size_t i = 0;
    while (i < name.size()) {
        if (!isIdentifier(name[i])) {
            readable += name[i++];
            continue;
        }
        std::size_t end = i;
        while (end < name.size() && isIdentifier(name[end])) ++end;
        if (name.compare(end, 2, "::") != 0) readable.append(name, i, end - i);
        i = name.compare(end, 2, "::") == 0 ? end + 2 : end;
    }
    return readable;
}

}  // namespace engine
