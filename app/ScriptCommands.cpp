#include <cmath>
#include <limits>
#include <utility>

#include "app/AdNetworkWords.h"
#include "app/ScriptRows.h"
#include "engine/KeyNames.h"
#include "engine/Registry.h"

// The commands of the scenario language, one row each at the end of this
// file; what each one does is the ScenarioRunner member its row names.
namespace stampede::scenario {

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

namespace {

void checkArgument(const Token& token, const engine::ParameterType& type, std::size_t position,
                   const std::string& op) {
    const std::string where = "argument " + std::to_string(position) + " of " + op;
    switch (type.type) {
        case engine::ValueType::Int: {
            auto value = token.quoted ? std::nullopt : parseInteger(token.text);
            if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
                *value > std::numeric_limits<std::int32_t>::max()) {
                fail(where + " must be an int, got " + token.raw);
            }
            break;
        }
        case engine::ValueType::Float:
            if (token.quoted || !parseNumber(token.text)) fail(where + " must be a float, got " + token.raw);
            break;
        case engine::ValueType::Bool:
            if (token.quoted || (token.text != "true" && token.text != "false")) {
                fail(where + " must be true or false, got " + token.raw);
            }
            break;
        case engine::ValueType::Enum:
            // A member's name or number; the registry checks the member when
            // the call is made.
            if (token.quoted)
                fail(where + " must be a member of " + type.enumName + " by name or number, got " +
                     token.raw);
            break;
        default:
            break;  // any word is a string
    }
}

CommandBody parseCall(const Words& words) {
    commands::Call command;
    if (words.count() < 1) words.expectCount(1);
    auto [className, operation] = splitMember(words[0], "Class.Operation");
    const engine::ClassInfo& cls = requireClass(className);
    const engine::OperationInfo* op = engine::Registry::findOperation(cls, operation);
    if (op == nullptr) fail(className + " has no operation " + operation);
    const std::size_t given = words.count() - 1;
    if (given != op->parameterTypes.size()) {
        std::string signature;
        for (const auto& type : op->parameterTypes)
            signature += (signature.empty() ? "" : ", ") + type.name();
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

CommandBody parsePrint(const Words& words) {
    const std::vector<Token>& tokens = words.line();
    std::size_t pos = 1;
    commands::Print command{parseQuery(tokens, pos, false)};
    if (pos != tokens.size())
        fail("unexpected " + tokens[pos].raw + " after the query " + command.query.text);
    return command;
}

CommandBody parseExpect(const Words& words) {
    const std::vector<Token>& tokens = words.line();
    std::size_t pos = 1;
    commands::Expect command;
    command.query = parseQuery(tokens, pos, true);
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

CommandBody parseAds(const Words& words) {
    const std::vector<Token>& tokens = words.line();
    if (words.count() < 3) {
        fail("ads takes at least 3 arguments, got " + std::to_string(words.count()) +
             " (usage: " + words.usage() + ")");
    }
    const std::string network = words.choice(0, {"admob", "pelora"});
    if (!words[1].quoted && words[1].text == "init") {
        const auto parsed = parseInitBehaviour(joinFrom(tokens, 3));
        if (!parsed.behaviour) fail("ads " + network + " init: " + parsed.error);
        const sdk::InitOutcome allowed =
            network == "admob" ? sdk::InitOutcome::Never : sdk::InitOutcome::Fail;
        if (parsed.behaviour->kind != sdk::InitOutcome::Ok && parsed.behaviour->kind != allowed) {
            fail(network == "admob" ? "ads admob init expects ok or never"
                                    : "ads pelora init expects ok or fail");
        }
        checkLatency(parsed.behaviour->latency);
        return commands::AdsInit{network, *parsed.behaviour};
    }
    const std::string unit = words[1].text;
    if (unit.empty()) fail("the ad unit must not be empty");
    const auto parsed = parseBehaviour(joinFrom(tokens, 3));
    if (!parsed.behaviour) fail("ads " + network + " " + words[1].raw + ": " + parsed.error);
    checkLatency(parsed.behaviour->latency);
    return commands::Ads{network, unit, *parsed.behaviour};
}

CommandBody parseWait(const Words& words) {
    words.expectCount(1);
    const double seconds = words.number(0, "SECONDS");
    if (seconds < 0.0 || seconds > kMaxWaitSeconds) {
        fail("wait takes 0 to " + std::to_string(static_cast<long long>(kMaxWaitSeconds)) + " seconds");
    }
    return commands::Wait{seconds};
}

CommandBody parseFrames(const Words& words) {
    words.expectCount(1);
    const std::int64_t frames = words.integer(0, "N");
    if (frames < 0 || frames > kMaxFrames)
        fail("frames takes 0 to " + std::to_string(kMaxFrames) + " frames");
    return commands::Frames{frames};
}

CommandBody parseClick(const Words& words) {
    words.expectCount(1);
    return commands::Click{words[0].text};
}

CommandBody parseLoad(const Words& words) {
    words.expectCount(1);
    return commands::Load{words[0].text};
}

CommandBody parseBodies(const Words& words) {
    words.expectCount(2);
    return commands::Bodies{words[0].text, words.choice(1, {"kinematic", "dynamic"}) == "kinematic"};
}

CommandBody parseScroll(const Words& words) {
    words.expectCount(2);
    return commands::Scroll{words[0].text, words.number(1, "VALUE")};
}

CommandBody parseEnable(const Words& words) {
    words.expectCount(3);
    commands::Enable command{words[0].text, words[1].text};
    requireClass(command.className);
    command.on = words.choice(2, {"on", "off"}) == "on";
    return command;
}

CommandBody parseAutopilot(const Words& words) {
    words.expectCount(1);
    const std::string mode = words.choice(0, {"on", "off", "drive"});
    return commands::Autopilot{mode == "on"    ? AutopilotMode::On
                               : mode == "off" ? AutopilotMode::Off
                                               : AutopilotMode::Drive};
}

CommandBody parseKey(const Words& words) {
    words.expectCount(2);
    commands::Key command{words[0].text};
    if (!engine::isKeyName(command.name)) {
        fail("unknown key " + words[0].raw +
             " (keys go by their names on the keyboard: A to Z, 0 to 9, F1 to F12, Space, Return, Escape, "
             "Tab, "
             "Left, Right, Up, Down, Left Shift, ...)");
    }
    command.down = words.choice(1, {"down", "up"}) == "down";
    return command;
}

CommandBody parseButton(const Words& words) {
    words.expectCount(2);
    return commands::Button{words.choice(0, {"0", "1", "2"})[0] - '0',
                            words.choice(1, {"down", "up"}) == "down"};
}

CommandBody parseAxis(const Words& words) {
    words.expectCount(2);
    commands::Axis command{words[0].text};
    if (command.name.empty()) fail("the axis name must not be empty");
    // These two follow the pointer's motion of the frame; a held value would be ignored.
    if (command.name == "Mouse X" || command.name == "Mouse Y")
        fail(words[0].raw + " follows the pointer's motion: use pointer DX DY");
    command.value = words.number(1, "VALUE");
    return command;
}

CommandBody parsePointer(const Words& words) {
    words.expectCount(2);
    return commands::Pointer{words.number(0, "DX"), words.number(1, "DY")};
}

CommandBody parseApp(const Words& words) {
    words.expectCount(1);
    return commands::App{words.choice(0, {"pause", "resume"}) == "pause"};
}

CommandBody parseNetwork(const Words& words) {
    words.expectCount(1);
    const std::string& which = words.choice(0, {"none", "carrier", "lan"});
    return commands::Network{which == "none"      ? Reachability::None
                             : which == "carrier" ? Reachability::Carrier
                                                  : Reachability::Lan};
}

CommandBody parseAd(const Words& words) {
    words.expectCount(1);
    const std::string& action = words.choice(0, {"close", "reward", "complete", "skip"});
    return commands::Ad{action == "close"      ? AdAction::Close
                        : action == "reward"   ? AdAction::Reward
                        : action == "complete" ? AdAction::Complete
                                               : AdAction::Skip};
}

// Each command: its word, its usage, how its line is read.
constexpr CommandRow kCommands[] = {
    {"wait", "wait SECONDS", parseWait},
    {"frames", "frames N", parseFrames},
    {"call", "call Class.Operation [ARG...]", parseCall},
    {"click", "click PATH", parseClick},
    {"scroll", "scroll PATH VALUE", parseScroll},
    {"enable", "enable PATH Class on|off", parseEnable},
    {"autopilot", "autopilot on|off|drive", parseAutopilot},
    {"bodies", "bodies PATH kinematic|dynamic", parseBodies},
    {"load", "load SCENE", parseLoad},
    {"key", "key NAME down|up", parseKey},
    {"button", "button 0|1|2 down|up", parseButton},
    {"axis", "axis NAME VALUE", parseAxis},
    {"pointer", "pointer DX DY", parsePointer},
    {"app", "app pause, or app resume", parseApp},
    {"network", "network none|carrier|lan", parseNetwork},
    {"ads",
     "ads admob|pelora UNIT fill|nofill|error CODE|showfail [latency SECONDS], "
     "or ads admob init ok|never [latency SECONDS], or ads pelora init ok|fail",
     parseAds},
    {"ad", "ad close, or ad reward, or ad complete, or ad skip", parseAd},
    {"expect", "expect QUERY OP VALUE", parseExpect},
    {"print", "print QUERY", parsePrint},
};

}  // namespace

std::span<const CommandRow> commandRows() { return kCommands; }

}  // namespace stampede::scenario
