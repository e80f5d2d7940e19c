#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/Simulation.h"

// The scenario script language: one command per line, read fully and
// checked against the registry before anything runs, so a typo in the last
// line never costs a long run.
namespace stampede::scenario {

// A word of a line. Quoted words are always plain text: "5" is a string and
// "==" is not an operator.
struct Token {
    std::string text;
    bool quoted = false;
    // As written, for echoing a query back ("get A.b", "text \"X Y\"").
    std::string raw;
};

struct SyntaxError {
    int line = 0;
    std::string message;
};

// Splits one line into words; nothing (an empty list) for blank lines and
// comments.
struct LineTokens {
    std::vector<Token> tokens;
    std::optional<std::string> error;
};
LineTokens tokenizeLine(std::string_view line);

inline constexpr std::size_t kMaxLineLength = 4096;
// `frames` and `wait` beyond these are typing mistakes, not scenarios.
inline constexpr std::int64_t kMaxFrames = 100'000'000;
inline constexpr double kMaxWaitSeconds = 1'000'000.0;

enum class QueryKind {
    Scene,
    Time,
    Frame,
    Prefs,
    Get,
    Text,
    Active,
    Enabled,
    Visible,
    Interactable,
    Value,
    Sdk,
    Shown,
    Banners,
    Raised,
    Log,
    Errors,
    Analytics,
    Coins,
};

struct Query {
    QueryKind kind = QueryKind::Scene;
    std::string text;  // the query as written, for messages and `print`
    // prefs: key; object queries: path; log/errors/analytics: text;
    // sdk: network, operation and optional unit.
    std::vector<std::string> args;
    // get and raised: the class and the member.
    std::string className;
    std::string member;
    std::optional<std::int64_t> index;  // get Class.field[i]
    bool length = false;                // get Class.field.length
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };
const char* toString(CompareOp op);

enum class CommandKind {
    Wait,
    Frames,
    Call,
    Click,
    Scroll,
    Enable,
    Key,
    Button,
    Axis,
    Pointer,
    App,
    Network,
    Ads,
    AdsInit,
    Ad,
    Expect,
    Print,
};

enum class AdAction { Close, Reward, Complete, Skip };
enum class Reachability { None, Carrier, Lan };

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;

    double seconds = 0.0;     // wait
    std::int64_t frames = 0;  // frames
    std::string className;    // call
    std::string operation;    // call
    std::vector<Token> args;  // call
    std::string path;         // click, scroll, enable
    bool on = false;          // enable
    std::string name;         // key, axis
    int button = 0;           // button
    bool down = false;        // key, button
    bool pause = false;       // app
    double x = 0.0, y = 0.0;  // scroll value (x), axis value (x), pointer (x, y)
    Reachability reachability = Reachability::Lan;
    std::string network;       // ads, ads init
    std::string unit;          // ads
    sdk::Behaviour behaviour;  // ads
    sdk::InitBehaviour init;   // ads init
    AdAction adAction = AdAction::Close;
    Query query;  // expect, print
    CompareOp op = CompareOp::Equal;
    Token expected;  // expect
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

struct ParseResult {
    Script script;
    std::optional<SyntaxError> error;
};

// Reads a whole script; stops at the first line that is wrong.
ParseResult parseScript(std::string_view source, std::string file);

// One line on its own (blank lines and comments give nothing).
struct LineParse {
    std::optional<Command> command;
    std::optional<std::string> error;
};
LineParse parseLine(std::string_view line, int lineNumber);

// The SDK operation names a script may count, per network.
bool isKnownSdkOperation(std::string_view network, std::string_view operation);

// Numbers as scripts write them: the whole word must be the number.
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<double> parseNumber(std::string_view text);

// A string as scripts and `print` write it: in quotes, with \" and \\.
std::string quote(std::string_view text);

}  // namespace stampede::scenario
