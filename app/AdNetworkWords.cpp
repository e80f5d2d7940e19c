#include "app/AdNetworkWords.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace stampede::scenario {
namespace {

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::optional<double> parseSeconds(const std::string& word) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

// Reads an optional "latency S" from words[at...]; the error text when malformed.
std::string parseLatency(const std::vector<std::string>& words, std::size_t at, double& latency) {
    if (at == words.size()) return {};
    if (words[at] != "latency") return "unexpected '" + words[at] + "' (expected 'latency S')";
    if (at + 1 == words.size()) return "'latency' needs a number of seconds";
    const auto seconds = parseSeconds(words[at + 1]);
    if (!seconds) return "latency must be a number of seconds >= 0, got '" + words[at + 1] + "'";
    if (at + 2 != words.size()) return "unexpected '" + words[at + 2] + "' after the latency";
    latency = *seconds;
    return {};
}

}  // namespace

BehaviourParse parseBehaviour(std::string_view text) {
    const auto words = splitWords(text);
    if (words.empty()) return {std::nullopt, "expected fill, nofill, error CODE or showfail"};
    sdk::UnitBehaviour behaviour;
    std::size_t next = 1;
    if (words[0] == "fill") {
        behaviour.kind = sdk::Outcome::Fill;
    } else if (words[0] == "nofill") {
        behaviour.kind = sdk::Outcome::NoFill;
    } else if (words[0] == "showfail") {
        behaviour.kind = sdk::Outcome::ShowFail;
    } else if (words[0] == "error") {
        behaviour.kind = sdk::Outcome::Error;
        int code = 0;
        if (words.size() < 2) return {std::nullopt, "'error' needs a numeric error code"};
        const std::string& word = words[1];
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), code);
        if (ec != std::errc{} || end != word.data() + word.size() || code < 0) {
            return {std::nullopt, "error code must be a whole number >= 0, got '" + word + "'"};
        }
        behaviour.errorCode = code;
        next = 2;
    } else {
        return {std::nullopt, "expected fill, nofill, error CODE or showfail, got '" + words[0] + "'"};
    }
    if (std::string problem = parseLatency(words, next, behaviour.latency); !problem.empty()) {
        return {std::nullopt, problem};
    }
    return {behaviour, {}};
}

InitBehaviourParse parseInitBehaviour(std::string_view text) {
    const auto words = splitWords(text);
    if (words.empty()) return {std::nullopt, "expected ok, never or fail"};
    sdk::InitBehaviour behaviour;
    if (words[0] == "ok") {
        behaviour.kind = sdk::InitOutcome::Ok;
    } else if (words[0] == "never") {
        behaviour.kind = sdk::InitOutcome::Never;
    } else if (words[0] == "fail") {
        behaviour.kind = sdk::InitOutcome::Fail;
    } else {
        return {std::nullopt, "expected ok, never or fail, got '" + words[0] + "'"};
    }
    if (std::string problem = parseLatency(words, 1, behaviour.latency); !problem.empty()) {
        return {std::nullopt, problem};
    }
    return {behaviour, {}};
}

}  // namespace stampede::scenario
