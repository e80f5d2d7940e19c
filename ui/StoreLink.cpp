#include "ui/StoreLink.h"

#include <algorithm>
#include <cctype>

namespace stampede {
namespace {

bool unreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isHttpsPage(const std::string& address) {
    // docs/decisions.md, "The rate-us address is a setting, built and checked".
    constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size()) return false;
    for (std::size_t k = 0; k < kScheme.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(address[k])) != kScheme[k]) return false;
    }
    const std::string_view rest = std::string_view(address).substr(kScheme.size());
    const std::string_view host = rest.substr(0, rest.find('/'));
    const bool hostOk = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) != 0 || c == '-' || c == '.' || c == ':';
    });
    const bool plain = std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '?' || c == '#' || c == '@' || c == '\\' || u <= 0x20 || u >= 0x7f;
    });
    return hostOk && plain;
}

}  // namespace

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0f]);
        }
    }
    return encoded;
}

std::optional<std::string> appDetailsUrl(const std::string& pageAddress, const std::string& identifier) {
    if (!isHttpsPage(pageAddress) || identifier.empty()) return std::nullopt;
    return pageAddress + "?id=" + percentEncode(identifier);
}

}  // namespace stampede
