#include "app/Script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/Observation.h"
#include "engine/Registry.h"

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

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A failed check while reading a line; parseLine turns it into its error.
struct LineError {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw LineError{std::move(message)}; }

// Words after the command word, with the command's usage for messages.
class Words {
public:
    Words(const std::vector<Token>& tokens, std::string usage) : tokens_(tokens), usage_(std::move(usage)) {}

    std::size_t count() const { return tokens_.size() - 1; }
    const Token& operator[](std::size_t i) const { return tokens_.at(i + 1); }

    void expectCount(std::size_t n) const {
        if (count() != n) {
            fail(tokens_[0].text + " takes " + plural(n, "argument") + ", got " + std::to_string(count()) +
                 " (usage: " + usage_ + ")");
        }
    }
    void expectBetween(std::size_t low, std::size_t high) const {
        if (count() < low || count() > high) {
            fail(tokens_[0].text + " takes " + std::to_string(low) + " to " + std::to_string(high) +
                 " arguments, got " + std::to_string(count()) + " (usage: " + usage_ + ")");
        }
    }
    // An unquoted word that must be one of `choices`.
    const std::string& choice(std::size_t i, std::initializer_list<const char*> choices) const {
        const Token& token = (*this)[i];
        for (const char* c : choices) {
            if (!token.quoted && token.text == c) return token.text;
        }
        std::string list;
        for (const char* c : choices) list += (list.empty() ? "" : "|") + std::string(c);
        fail(tokens_[0].text + " expects " + list + ", got " + token.raw + " (usage: " + usage_ + ")");
    }
    double number(std::size_t i, const char* what) const {
        const Token& token = (*this)[i];
        auto value = token.quoted ? std::nullopt : parseNumber(token.text);
        if (!value)
            fail(std::string(what) + " must be a number, got " + token.raw + " (usage: " + usage_ + ")");
        return *value;
    }
    std::int64_t integer(std::size_t i, const char* what) const {
        const Token& token = (*this)[i];
        auto value = token.quoted ? std::nullopt : parseInteger(token.text);
        if (!value)
            fail(std::string(what) + " must be a whole number, got " + token.raw + " (usage: " + usage_ +
                 ")");
        return *value;
    }

private:
    const std::vector<Token>& tokens_;
    std::string usage_;
};

std::pair<std::string, std::string> splitMember(const Token& token, const char* usage) {
    const auto dot = token.text.find('.');
    if (token.quoted || dot == std::string::npos || dot == 0 || dot + 1 == token.text.size()) {
        fail("expected " + std::string(usage) + ", got " + token.raw);
    }
    return {token.text.substr(0, dot), token.text.substr(dot + 1)};
}

const engine::ClassInfo& requireClass(const std::string& name) {
    const engine::ClassInfo* cls = engine::Registry::find(name);
    if (cls == nullptr) fail("unknown class " + name);
    return *cls;
}

void checkArgument(const Token& token, const std::string& type, std::size_t position, const std::string& op) {
    const std::string where = "argument " + std::to_string(position) + " of " + op;
    if (type == "int") {
        auto value = token.quoted ? std::nullopt : parseInteger(token.text);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            fail(where + " must be an int, got " + token.raw);
        }
    } else if (type == "float") {
        if (token.quoted || !parseNumber(token.text)) fail(where + " must be a float, got " + token.raw);
    } else if (type == "bool") {
        if (token.quoted || (token.text != "true" && token.text != "false")) {
            fail(where + " must be true or false, got " + token.raw);
        }
    } else if (type != "string") {
        // An enumeration: a member's name or number; the registry checks the
        // member when the call is made.
        if (token.quoted)
            fail(where + " must be a member of " + type + " by name or number, got " + token.raw);
    }
}

Command parseCall(const std::vector<Token>& tokens, Command command) {
    Words words(tokens, "call Class.Operation [ARG...]");
    if (words.count() < 1) words.expectCount(1);
    auto [className, operation] = splitMember(words[0], "Class.Operation");
    const engine::ClassInfo& cls = requireClass(className);
    const engine::OperationInfo* op = engine::Registry::findOperation(cls, operation);
    if (op == nullptr) fail(className + " has no operation " + operation);
    const std::size_t given = words.count() - 1;
    if (given != op->parameterTypes.size()) {
        std::string signature;
        for (const auto& type : op->parameterTypes) signature += (signature.empty() ? "" : ", ") + type;
        fail(className + "." + operation + " takes " + plural(op->parameterTypes.size(), "argument") +
             (signature.empty() ? "" : " (" + signature + ")") + ", got " + std::to_string(given));
    }
    for (std::size_t i = 0; i < given; ++i) {
        checkArgument(words[i + 1], op->parameterTypes[i], i + 1, className + "." + operation);
        command.args.push_back(words[i + 1]);
    }
    command.className = className;
    command.operation = operation;
    return command;
}

bool isOperatorToken(const Token& token) {
    static constexpr std::array<const char*, 7> kOps{"==", "!=", "<", "<=", ">", ">=", "contains"};
    if (token.quoted) return false;
    for (const char* op : kOps) {
        if (token.text == op) return true;
    }
    return false;
}

CompareOp toOp(const std::string& text) {
    if (text == "==") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterEqual;
    return CompareOp::Contains;
}

const char* queryUsage(QueryKind kind) {
    switch (kind) {
        case QueryKind::Prefs:
            return "prefs KEY";
        case QueryKind::Get:
            return "get Class.field | Class.field[i] | Class.field.length";
        case QueryKind::Text:
            return "text PATH";
        case QueryKind::Active:
            return "active PATH";
        case QueryKind::Enabled:
            return "enabled PATH";
        case QueryKind::Visible:
            return "visible PATH";
        case QueryKind::Interactable:
            return "interactable PATH";
        case QueryKind::Value:
            return "value PATH";
        case QueryKind::Sdk:
            return "sdk admob|pelora OPERATION [UNIT]";
        case QueryKind::Raised:
            return "raised Class.event";
        case QueryKind::Log:
            return "log \"TEXT\"";
        case QueryKind::Errors:
            return "errors \"TEXT\"";
        case QueryKind::Analytics:
            return "analytics \"NAME\"";
        default:
            return "";
    }
}

struct QueryWord {
    const char* word;
    QueryKind kind;
    std::size_t arguments;
};
constexpr std::array<QueryWord, 19> kQueries{{
    {"scene", QueryKind::Scene, 0},     {"time", QueryKind::Time, 0},
    {"frame", QueryKind::Frame, 0},     {"prefs", QueryKind::Prefs, 1},
    {"get", QueryKind::Get, 1},         {"text", QueryKind::Text, 1},
    {"active", QueryKind::Active, 1},   {"enabled", QueryKind::Enabled, 1},
    {"visible", QueryKind::Visible, 1}, {"interactable", QueryKind::Interactable, 1},
    {"value", QueryKind::Value, 1},     {"sdk", QueryKind::Sdk, 2},  // and an optional unit
    {"shown", QueryKind::Shown, 0},     {"banners", QueryKind::Banners, 0},
    {"raised", QueryKind::Raised, 1},   {"log", QueryKind::Log, 1},
    {"errors", QueryKind::Errors, 1},   {"analytics", QueryKind::Analytics, 1},
    {"coins", QueryKind::Coins, 0},
}};

const std::string kQueryList =
    "scene, time, frame, prefs, get, text, active, enabled, visible, interactable, value, sdk, shown, "
    "banners, "
    "raised, log, errors, analytics, coins";

void parseGetTarget(const Token& token, Query& query) {
    auto [className, rest] = splitMember(token, "Class.field");
    std::string field = rest;
    if (rest.size() > 7 && rest.ends_with(".length")) {
        field = rest.substr(0, rest.size() - 7);
        query.length = true;
    } else if (rest.ends_with("]")) {
        const auto open = rest.find('[');
        if (open == std::string::npos || open == 0) fail("expected Class.field[i], got " + token.raw);
        auto index = parseInteger(std::string_view(rest).substr(open + 1, rest.size() - open - 2));
        if (!index || *index < 0) fail("the index in " + token.raw + " must be a whole number from 0");
        field = rest.substr(0, open);
        query.index = index;
    }
    const engine::ClassInfo& cls = requireClass(className);
    if (engine::Registry::findField(cls, field) == nullptr) fail(className + " has no field " + field);
    query.className = className;
    query.member = field;
}

void parseRaisedTarget(const Token& token, Query& query) {
    auto [className, event] = splitMember(token, "Class.event");
    const engine::ClassInfo& cls = requireClass(className);
    if (findStaticEvent(cls, event) == nullptr) fail(className + " has no static event " + event);
    query.className = className;
    query.member = event;
}

// Reads a query starting at tokens[pos]. `stopAtOperator` (expect) ends an
// optional argument at the comparison operator; otherwise (print) the query
// takes the rest of the line.
Query parseQuery(const std::vector<Token>& tokens, std::size_t& pos, bool stopAtOperator) {
    if (pos >= tokens.size()) fail("missing query (one of " + kQueryList + ")");
    const Token& head = tokens[pos];
    const QueryWord* word = nullptr;
    for (const auto& candidate : kQueries) {
        if (!head.quoted && head.text == candidate.word) word = &candidate;
    }
    if (word == nullptr) fail("unknown query " + head.raw + " (one of " + kQueryList + ")");

    Query query;
    query.kind = word->kind;
    const std::size_t start = pos;
    ++pos;
    std::size_t wanted = word->arguments;
    if (word->kind == QueryKind::Sdk) {
        const std::size_t available = tokens.size() - pos;
        const bool unitGiven =
            stopAtOperator ? (available >= 3 && !isOperatorToken(tokens[pos + 2])) : available == 3;
        if (unitGiven) wanted = 3;
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        if (pos >= tokens.size() || (stopAtOperator && isOperatorToken(tokens[pos]))) {
            fail(std::string(head.text) + " takes " + plural(word->arguments, "argument") +
                 " (usage: " + queryUsage(word->kind) + ")");
        }
        query.args.push_back(tokens[pos].text);
        ++pos;
    }

    switch (query.kind) {
        case QueryKind::Get:
            parseGetTarget(tokens[start + 1], query);
            break;
        case QueryKind::Raised:
            parseRaisedTarget(tokens[start + 1], query);
            break;
        case QueryKind::Sdk: {
            const std::string& network = query.args[0];
            if (network != "admob" && network != "pelora")
                fail("sdk expects admob or pelora, got " + network);
            if (!isKnownSdkOperation(network, query.args[1])) {
                fail("unknown " + network + " operation " + query.args[1]);
            }
            break;
        }
        default:
            break;
    }
    for (std::size_t i = start; i < pos; ++i) query.text += (i == start ? "" : " ") + tokens[i].raw;
    return query;
}

Command parseExpect(const std::vector<Token>& tokens, Command command, bool isPrint) {
    std::size_t pos = 1;
    command.query = parseQuery(tokens, pos, !isPrint);
    if (isPrint) {
        if (pos != tokens.size())
            fail("unexpected " + tokens[pos].raw + " after the query " + command.query.text);
        return command;
    }
    if (pos >= tokens.size() || !isOperatorToken(tokens[pos])) {
        fail("expected an operator (==, !=, <, <=, >, >=, contains) after " + command.query.text +
             (pos < tokens.size() ? ", got " + tokens[pos].raw : ""));
    }
    command.op = toOp(tokens[pos].text);
    ++pos;
    if (pos >= tokens.size()) fail("missing the value to compare with after " + tokens[pos - 1].text);
    command.expected = tokens[pos];
    ++pos;
    if (pos != tokens.size()) {
        fail("unexpected " + tokens[pos].raw + " after the value (put a value with spaces in double quotes)");
    }
    const bool ordering = command.op != CompareOp::Equal && command.op != CompareOp::NotEqual &&
                          command.op != CompareOp::Contains;
    if (ordering && (command.expected.quoted || !parseNumber(command.expected.text))) {
        fail(std::string(toString(command.op)) + " compares numbers, got " + command.expected.raw);
    }
    return command;
}

void checkLatency(double latency) {
    if (!std::isfinite(latency) || latency < 0.0 || latency > kMaxWaitSeconds) {
        fail("latency must be between 0 and " + std::to_string(static_cast<long long>(kMaxWaitSeconds)) +
             " seconds");
    }
}

std::string joinFrom(const std::vector<Token>& tokens, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].quoted) fail("unexpected quoted word " + tokens[i].raw);
        text += (text.empty() ? "" : " ") + tokens[i].text;
    }
    return text;
}

Command parseAds(const std::vector<Token>& tokens, Command command) {
    const char* usage =
        "ads admob|pelora UNIT fill|nofill|error CODE|showfail [latency SECONDS], or ads admob init ok|never "
        "[latency SECONDS], or ads pelora init ok|fail";
    Words words(tokens, usage);
    if (words.count() < 3) {
        fail("ads takes at least 3 arguments, got " + std::to_string(words.count()) + " (usage: " + usage +
             ")");
    }
    command.network = words.choice(0, {"admob", "pelora"});
    if (!words[1].quoted && words[1].text == "init") {
        command.kind = CommandKind::AdsInit;
        const auto parsed = sdk::parseInitBehaviour(joinFrom(tokens, 3));
        if (!parsed.behaviour) fail("ads " + command.network + " init: " + parsed.error);
        const sdk::InitOutcome allowed =
            command.network == "admob" ? sdk::InitOutcome::Never : sdk::InitOutcome::Fail;
        if (parsed.behaviour->kind != sdk::InitOutcome::Ok && parsed.behaviour->kind != allowed) {
            fail(command.network == "admob" ? "ads admob init expects ok or never"
                                            : "ads pelora init expects ok or fail");
        }
        checkLatency(parsed.behaviour->latency);
        command.init = *parsed.behaviour;
        return command;
    }
    command.kind = CommandKind::Ads;
    command.unit = words[1].text;
    if (command.unit.empty()) fail("the ad unit must not be empty");
    const auto parsed = sdk::parseBehaviour(joinFrom(tokens, 3));
    if (!parsed.behaviour) fail("ads " + command.network + " " + words[1].raw + ": " + parsed.error);
    checkLatency(parsed.behaviour->latency);
    command.behaviour = *parsed.behaviour;
    return command;
}

Command parseCommand(const std::vector<Token>& tokens, int lineNumber) {
    const Token& head = tokens[0];
    Command command;
    command.line = lineNumber;
    if (head.quoted) fail("a command must not be quoted: " + head.raw);
    const std::string& name = head.text;

    if (name == "wait") {
        Words words(tokens, "wait SECONDS");
        words.expectCount(1);
        command.kind = CommandKind::Wait;
        command.seconds = words.number(0, "SECONDS");
        if (command.seconds < 0.0 || command.seconds > kMaxWaitSeconds) {
            fail("wait takes 0 to " + std::to_string(static_cast<long long>(kMaxWaitSeconds)) + " seconds");
        }
        return command;
    }
    if (name == "frames") {
        Words words(tokens, "frames N");
        words.expectCount(1);
        command.kind = CommandKind::Frames;
        command.frames = words.integer(0, "N");
        if (command.frames < 0 || command.frames > kMaxFrames) {
            fail("frames takes 0 to " + std::to_string(kMaxFrames) + " frames");
        }
        return command;
    }
    if (name == "call") {
        command.kind = CommandKind::Call;
        return parseCall(tokens, std::move(command));
    }
    if (name == "click") {
        Words words(tokens, "click PATH");
        words.expectCount(1);
        command.kind = CommandKind::Click;
        command.path = words[0].text;
        return command;
    }
    if (name == "scroll") {
        Words words(tokens, "scroll PATH VALUE");
        words.expectCount(2);
        command.kind = CommandKind::Scroll;
        command.path = words[0].text;
        command.x = words.number(1, "VALUE");
        return command;
    }
    if (name == "enable") {
        Words words(tokens, "enable PATH Class on|off");
        words.expectCount(3);
        command.kind = CommandKind::Enable;
        command.path = words[0].text;
        command.className = words[1].text;
        requireClass(command.className);
        command.on = words.choice(2, {"on", "off"}) == "on";
        return command;
    }
    if (name == "key") {
        Words words(tokens, "key NAME down|up");
        words.expectCount(2);
        command.kind = CommandKind::Key;
        command.name = words[0].text;
        if (command.name.empty()) fail("the key name must not be empty");
        command.down = words.choice(1, {"down", "up"}) == "down";
        return command;
    }
    if (name == "button") {
        Words words(tokens, "button 0|1 down|up");
        words.expectCount(2);
        command.kind = CommandKind::Button;
        command.button = words.choice(0, {"0", "1", "2"})[0] - '0';
        command.down = words.choice(1, {"down", "up"}) == "down";
        return command;
    }
    if (name == "axis") {
        Words words(tokens, "axis NAME VALUE");
        words.expectCount(2);
        command.kind = CommandKind::Axis;
        command.name = words[0].text;
        if (command.name.empty()) fail("the axis name must not be empty");
        command.x = words.number(1, "VALUE");
        return command;
    }
    if (name == "pointer") {
        Words words(tokens, "pointer DX DY");
        words.expectCount(2);
        command.kind = CommandKind::Pointer;
        command.x = words.number(0, "DX");
        command.y = words.number(1, "DY");
        return command;
    }
    if (name == "app") {
        Words words(tokens, "app pause|resume");
        words.expectCount(1);
        command.kind = CommandKind::App;
        command.pause = words.choice(0, {"pause", "resume"}) == "pause";
        return command;
    }
    if (name == "network") {
        Words words(tokens, "network none|carrier|lan");
        words.expectCount(1);
        command.kind = CommandKind::Network;
        const std::string& which = words.choice(0, {"none", "carrier", "lan"});
        command.reachability = which == "none"      ? Reachability::None
                               : which == "carrier" ? Reachability::Carrier
                                                    : Reachability::Lan;
        return command;
    }
    if (name == "ads") return parseAds(tokens, std::move(command));
    if (name == "ad") {
        Words words(tokens, "ad close|reward|complete|skip");
        words.expectCount(1);
        command.kind = CommandKind::Ad;
        const std::string& action = words.choice(0, {"close", "reward", "complete", "skip"});
        command.adAction = action == "close"      ? AdAction::Close
                           : action == "reward"   ? AdAction::Reward
                           : action == "complete" ? AdAction::Complete
                                                  : AdAction::Skip;
        return command;
    }
    if (name == "expect") {
        command.kind = CommandKind::Expect;
        return parseExpect(tokens, std::move(command), false);
    }
    if (name == "print") {
        command.kind = CommandKind::Print;
        return parseExpect(tokens, std::move(command), true);
    }
    fail("unknown command " + head.raw +
         " (commands: wait, frames, call, click, scroll, enable, key, button, axis, pointer, app, network, "
         "ads, ad, "
         "expect, print)");
}

}  // namespace

const char* toString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}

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

bool isKnownSdkOperation(std::string_view network, std::string_view operation) {
    static constexpr std::array<const char*, 17> kAdmob{"initialize",
                                                        "interstitial.load",
                                                        "interstitial.show",
                                                        "rewarded.load",
                                                        "rewarded.show",
                                                        "rewarded.destroy",
                                                        "rewardedinterstitial.load",
                                                        "rewardedinterstitial.show",
                                                        "appopen.load",
                                                        "appopen.show",
                                                        "appopen.destroy",
                                                        "banner.create",
                                                        "banner.load",
                                                        "banner.show",
                                                        "banner.hide",
                                                        "banner.position",
                                                        "banner.destroy"};
    static constexpr std::array<const char*, 3> kPelora{"initialize", "load", "show"};
    if (network == "admob") {
        for (const char* op : kAdmob) {
            if (operation == op) return true;
        }
    } else if (network == "pelora") {
        for (const char* op : kPelora) {
            if (operation == op) return true;
        }
    }
    return false;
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
        if (c == '#') break;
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

LineParse parseLine(std::string_view line, int lineNumber) {
    LineParse result;
    if (line.size() > kMaxLineLength) {
        result.error = "line is too long (" + std::to_string(line.size()) + " characters, at most " +
                       std::to_string(kMaxLineLength) + ")";
        return result;
    }
    LineTokens tokens = tokenizeLine(line);
    if (tokens.error) {
        result.error = tokens.error;
        return result;
    }
    if (tokens.tokens.empty()) return result;
    try {
        result.command = parseCommand(tokens.tokens, lineNumber);
    } catch (const LineError& error) {
        result.error = error.message;
    }
    return result;
}

ParseResult parseScript(std::string_view source, std::string file) {
    ParseResult result;
    result.script.file = std::move(file);
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        ++lineNumber;
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        LineParse line = parseLine(source.substr(pos, end - pos), lineNumber);
        if (line.error) {
            result.error = SyntaxError{lineNumber, *line.error};
            return result;
        }
        if (line.command) result.script.commands.push_back(std::move(*line.command));
        pos = end + 1;
    }
    return result;
}

}  // namespace stampede::scenario
