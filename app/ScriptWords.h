#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of a scenario script line, and the numbers and strings in them.
namespace stampede::scenario {

// A word of a line. Quoted words are always plain text: "5" is a string and
// "==" is not an operator.
struct Token {
    std::string text;
    bool quoted = false;
    // As written, for echoing a query back ("get A.b", "text \"X Y\"").
    std::string raw;
};

// Splits one line into words; nothing (an empty list) for blank lines and
// comments.
struct LineTokens {
    std::vector<Token> tokens;
    std::optional<std::string> error;
};
LineTokens tokenizeLine(std::string_view line);

inline constexpr std::size_t kMaxLineLength = 4096;

// Numbers as scripts write them: the whole word must be the number.
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<double> parseNumber(std::string_view text);

// A string as scripts and `print` write it: in quotes, with \" and \\.
std::string quote(std::string_view text);

}  // namespace stampede::scenario
