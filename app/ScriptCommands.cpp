#include <cmath>
#include <limits>
#include <utility>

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

void parseCall(const Words& words, Command& command) {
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
}

void parseQueryLine(const Words& words, Command& command, bool isPrint) {
    const std::vector<Token>& tokens = words.line();
    std::size_t pos = 1;
    command.query = parseQuery(tokens, pos, !isPrint);
    if (isPrint) {
        if (pos != tokens.size())
            fail("unexpected " + tokens[pos].raw + " after the query " + command.query.text);
        return;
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

void parseAds(const Words& words, Command& command) {
    const std::vector<Token>& tokens = words.line();
    if (words.count() < 3) {
        fail("ads takes at least 3 arguments, got " + std::to_string(words.count()) +
             " (usage: " + words.usage() + ")");
    }
    command.network = words.choice(0, {"admob", "pelora"});
    if (!words[1].quoted && words[1].text == "init") {
        command.configuresInit = true;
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
        return;
    }
    command.unit = words[1].text;
    if (command.unit.empty()) fail("the ad unit must not be empty");
    const auto parsed = sdk::parseBehaviour(joinFrom(tokens, 3));
    if (!parsed.behaviour) fail("ads " + command.network + " " + words[1].raw + ": " + parsed.error);
    checkLatency(parsed.behaviour->latency);
    command.behaviour = *parsed.behaviour;
}

void parseWait(const Words& words, Command& command) {
    words.expectCount(1);
    command.seconds = words.number(0, "SECONDS");
    if (command.seconds < 0.0 || command.seconds > kMaxWaitSeconds) {
        fail("wait takes 0 to " + std::to_string(static_cast<long long>(kMaxWaitSeconds)) + " seconds");
    }
}

void parseFrames(const Words& words, Command& command) {
    words.expectCount(1);
    command.frames = words.integer(0, "N");
    if (command.frames < 0 || command.frames > kMaxFrames) {
        fail("frames takes 0 to " + std::to_string(kMaxFrames) + " frames");
    }
}

void parsePath(const Words& words, Command& command) {
    words.expectCount(1);
    command.path = words[0].text;
}

void parseLoad(const Words& words, Command& command) {
    words.expectCount(1);
    command.scene = words[0].text;
}

void parseBodies(const Words& words, Command& command) {
    words.expectCount(2);
    command.path = words[0].text;
    command.on = words.choice(1, {"kinematic", "dynamic"}) == "kinematic";
}

void parseScroll(const Words& words, Command& command) {
    words.expectCount(2);
    command.path = words[0].text;
    command.x = words.number(1, "VALUE");
}

void parseEnable(const Words& words, Command& command) {
    words.expectCount(3);
    command.path = words[0].text;
    command.className = words[1].text;
    requireClass(command.className);
    command.on = words.choice(2, {"on", "off"}) == "on";
}

void parseAutopilot(const Words& words, Command& command) {
    words.expectCount(1);
    const std::string mode = words.choice(0, {"on", "off", "drive"});
    command.autopilot = mode == "on"    ? AutopilotMode::On
                        : mode == "off" ? AutopilotMode::Off
                                        : AutopilotMode::Drive;
}

void parseKey(const Words& words, Command& command) {
    words.expectCount(2);
    command.name = words[0].text;
    if (!engine::isKeyName(command.name)) {
        fail("unknown key " + words[0].raw +
             " (keys go by their names on the keyboard: A to Z, 0 to 9, F1 to F12, Space, Return, Escape, "
             "Tab, "
             "Left, Right, Up, Down, Left Shift, ...)");
    }
    command.down = words.choice(1, {"down", "up"}) == "down";
}

void parseButton(const Words& words, Command& command) {
    words.expectCount(2);
    command.button = words.choice(0, {"0", "1", "2"})[0] - '0';
    command.down = words.choice(1, {"down", "up"}) == "down";
}

void parseAxis(const Words& words, Command& command) {
    words.expectCount(2);
    command.name = words[0].text;
    if (command.name.empty()) fail("the axis name must not be empty");
    // These two follow the pointer's motion of the frame; a held value would be ignored.
    if (command.name == "Mouse X" || command.name == "Mouse Y")
        fail(words[0].raw + " follows the pointer's motion: use pointer DX DY");
    command.x = words.number(1, "VALUE");
}

void parsePointer(const Words& words, Command& command) {
    words.expectCount(2);
    command.x = words.number(0, "DX");
    command.y = words.number(1, "DY");
}

void parseApp(const Words& words, Command& command) {
    words.expectCount(1);
    command.pause = words.choice(0, {"pause", "resume"}) == "pause";
}

void parseNetwork(const Words& words, Command& command) {
    words.expectCount(1);
    const std::string& which = words.choice(0, {"none", "carrier", "lan"});
    command.reachability = which == "none"      ? Reachability::None
                           : which == "carrier" ? Reachability::Carrier
                                                : Reachability::Lan;
}

void parseAd(const Words& words, Command& command) {
    words.expectCount(1);
    const std::string& action = words.choice(0, {"close", "reward", "complete", "skip"});
    command.adAction = action == "close"      ? AdAction::Close
                       : action == "reward"   ? AdAction::Reward
                       : action == "complete" ? AdAction::Complete
                                              : AdAction::Skip;
}

void parseExpect(const Words& words, Command& command) { parseQueryLine(words, command, false); }
void parsePrint(const Words& words, Command& command) { parseQueryLine(words, command, true); }

using R = ScenarioRunner;

// Each command: its word, its usage, how its line is read, what it does.
constexpr CommandRow kCommands[] = {
    {"wait", "wait SECONDS", parseWait, &R::waitCommand},
    {"frames", "frames N", parseFrames, &R::framesCommand},
    {"call", "call Class.Operation [ARG...]", parseCall, &R::callCommand},
    {"click", "click PATH", parsePath, &R::clickCommand},
    {"scroll", "scroll PATH VALUE", parseScroll, &R::scrollCommand},
    {"enable", "enable PATH Class on|off", parseEnable, &R::enableCommand},
    {"autopilot", "autopilot on|off|drive", parseAutopilot, &R::autopilotCommand},
    {"bodies", "bodies PATH kinematic|dynamic", parseBodies, &R::bodiesCommand},
    {"load", "load SCENE", parseLoad, &R::loadCommand},
    {"key", "key NAME down|up", parseKey, &R::keyCommand},
    {"button", "button 0|1|2 down|up", parseButton, &R::buttonCommand},
    {"axis", "axis NAME VALUE", parseAxis, &R::axisCommand},
    {"pointer", "pointer DX DY", parsePointer, &R::pointerCommand},
    {"app", "app pause, or app resume", parseApp, &R::appCommand},
    {"network", "network none|carrier|lan", parseNetwork, &R::networkCommand},
    {"ads",
     "ads admob|pelora UNIT fill|nofill|error CODE|showfail [latency SECONDS], "
     "or ads admob init ok|never [latency SECONDS], or ads pelora init ok|fail",
     parseAds, &R::adsCommand},
    {"ad", "ad close, or ad reward, or ad complete, or ad skip", parseAd, &R::adCommand},
    {"expect", "expect QUERY OP VALUE", parseExpect, &R::expectCommand},
    {"print", "print QUERY", parsePrint, &R::printCommand},
};

}  // namespace

std::span<const CommandRow> commandRows() { return kCommands; }

}  // namespace stampede::scenario
