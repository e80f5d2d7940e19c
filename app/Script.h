#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptWords.h"
#include "sdk/simulated/Simulation.h"

// The scenario script language: one command per line, read fully and
// checked against the registry before anything runs, so a typo in the last
// line never costs a long run.
namespace stampede::scenario {

struct SyntaxError {
    int line = 0;
    std::string message;
};

// `frames` and `wait` beyond these are typing mistakes, not scenarios.
inline constexpr std::int64_t kMaxFrames = 100'000'000;
inline constexpr double kMaxWaitSeconds = 1'000'000.0;

// The rows of the language's two tables (app/ScriptRows.h).
struct CommandRow;
struct QueryRow;

struct Query {
    const QueryRow* row = nullptr;  // what the query is and how it is answered
    std::string text;               // the query as written, for messages and `print`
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

enum class AdAction { Close, Reward, Complete, Skip };
enum class Reachability { None, Carrier, Lan };

struct Command {
    const CommandRow* row = nullptr;  // what the command is and how it runs
    int line = 0;
    // The row's word ("wait"), for code that checks what a line parsed to.
    std::string_view word() const;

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
    std::string network;          // ads, ads init
    bool configuresInit = false;  // ads NETWORK init ...
    std::string unit;             // ads
    sdk::Behaviour behaviour;     // ads
    sdk::InitBehaviour init;      // ads init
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

// The words of the language, in the table's order and as error messages
// list them: "wait, frames, ...".
std::string commandWords();
std::string queryWords();

// Reads a whole script; stops at the first line that is wrong.
ParseResult parseScript(std::string_view source, std::string file);

// One line on its own (blank lines and comments give nothing).
struct LineParse {
    std::optional<Command> command;
    std::optional<std::string> error;
};
LineParse parseLine(std::string_view line, int lineNumber);

}  // namespace stampede::scenario
