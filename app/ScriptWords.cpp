#include "app/ScriptWords.h"

#include <charconv>
#include <cmath>

namespace stampede::scenario {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

std::string hexByte(char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xf];
}

}  // namespace

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

LineTokens tokenizeLine(std::string_view line) {
    LineTokens result;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            // A comment is text too: a stray control byte there hides what follows it.
            for (std::size_t j = i + 1; j < line.size(); ++j) {
                if (isControl(line[j])) {
                    result.error = "unexpected control character " + hexByte(line[j]) +
                                   " in a comment at column " + std::to_string(j + 1);
                    return result;
                }
            }
            break;
        }
        if (isControl(c)) {
            result.error =
                "unexpected control character " + hexByte(c) + " at column " + std::to_string(i + 1);
            return result;
        }
        Token token;
        const std::size_t start = i;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char s = line[i];
                if (s == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (isControl(s)) {
                    result.error = "unexpected control character " + hexByte(s) + " in a string at column " +
                                   std::to_string(i + 1);
                    return result;
                }
                if (s == '\\') {
                    if (i + 1 >= line.size()) break;
                    const char escaped = line[i + 1];
                    if (escaped != '"' && escaped != '\\') {
                        result.error = std::string("unknown escape \\") +
                                       (isControl(escaped) ? hexByte(escaped) : std::string(1, escaped)) +
                                       " in a string at column " + std::to_string(i + 1) +
                                       " (only \\\" and \\\\ are escapes)";
                        return result;
                    }
                    token.text += escaped;
                    i += 2;
                    continue;
                }
                token.text += s;
                ++i;
            }
            if (!closed) {
                result.error = "unterminated string starting at column " + std::to_string(start + 1);
                return result;
            }
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                result.error = "a string must be followed by a space, at column " + std::to_string(i + 1);
                return result;
            }
        } else {
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    result.error = "a quote inside a word at column " + std::to_string(i + 1) +
                                   " (put the whole word in double quotes)";
                    return result;
                }
                if (isControl(line[i])) {
                    result.error = "unexpected control character " + hexByte(line[i]) + " at column " +
                                   std::to_string(i + 1);
                    return result;
                }
                token.text += line[i];
                ++i;
            }
        }
        token.raw = std::string(line.substr(start, i - start));
        result.tokens.push_back(std::move(token));
    }
    return result;
}

}  // namespace stampede::scenario
