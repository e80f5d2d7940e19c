#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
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
// Drive: the bull drives itself and every button is left to the script.
enum class AutopilotMode { Off, On, Drive };

// What each command line holds, one type per command.
namespace commands {
struct Wait {
    double seconds = 0.0;
};
struct Frames {
    std::int64_t count = 0;
};
struct Call {
    std::string className;
    std::string operation;
    std::vector<Token> args;
};
struct Click {
    std::string path;
};
struct Scroll {
    std::string path;
    double value = 0.0;
};
struct Enable {
    std::string path;
    std::string className;
    bool on = false;
};
struct Autopilot {
    AutopilotMode mode = AutopilotMode::Off;
};
struct Bodies {
    std::string path;
    bool kinematic = false;
};
struct Load {
    std::string scene;
};
struct Key {
    std::string name;
    bool down = false;
};
struct Button {
    int button = 0;
    bool down = false;
};
struct Axis {
    std::string name;
    double value = 0.0;
};
struct Pointer {
    double dx = 0.0;
    double dy = 0.0;
};
struct App {
    bool pause = false;
};
struct Network {
    Reachability reachability = Reachability::Lan;
};
// How a network answers a unit (`ads NETWORK UNIT ...`).
struct Ads {
    std::string network;
    std::string unit;
    sdk::UnitBehaviour behaviour;
};
// How a network's initialisation ends (`ads NETWORK init ...`).
struct AdsInit {
    std::string network;
    sdk::InitBehaviour init;
};
struct Ad {
    AdAction action = AdAction::Close;
};
struct Expect {
    Query query;
    CompareOp op = CompareOp::Equal;
    Token expected;
};
struct Print {
    Query query;
};
}  // namespace commands

using CommandBody =
    std::variant<commands::Wait, commands::Frames, commands::Call, commands::Click, commands::Scroll,
                 commands::Enable, commands::Autopilot, commands::Bodies, commands::Load, commands::Key,
                 commands::Button, commands::Axis, commands::Pointer, commands::App, commands::Network,
                 commands::Ads, commands::AdsInit, commands::Ad, commands::Expect, commands::Print>;

struct Command {
    const CommandRow* row = nullptr;  // the command's word and usage
    int line = 0;
    // The row's word ("wait"), for messages.
    std::string_view word() const;
    CommandBody body;
};

// No real scenario comes near this; a script past it is a runaway generator.
inline constexpr std::size_t kMaxCommands = 1'000'000;

// The commands of a script, kept as the lines that hold them: each line was
// checked when the script was read and is read again into a Command when it
// is used. A few bytes a command instead of a whole Command, so no script can
// take much more memory than its own text.
class CommandList {
public:
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    Command operator[](std::size_t index) const;

    class Iterator {
    public:
        using value_type = Command;
        using difference_type = std::ptrdiff_t;
        Iterator(const CommandList* list, std::size_t index) : list_(list), index_(index) {}
        Command operator*() const { return (*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const CommandList* list_;
        std::size_t index_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, lines_.size()}; }

    // A line that parsed to a command, with its number in the script.
    void add(std::string_view line, int lineNumber);

private:
    struct Line {
        std::uint32_t end;  // where the line ends in text_
        std::int32_t number;
    };
    std::string text_;  // the command lines, one after another
    std::vector<Line> lines_;
};

struct Script {
    std::string file;
    CommandList commands;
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
ParseResult parseScript(std::string_view source, std::string file, std::size_t maxCommands = kMaxCommands);

// One line on its own (blank lines and comments give nothing).
struct LineParse {
    std::optional<Command> command;
    std::optional<std::string> error;
};
LineParse parseLine(std::string_view line, int lineNumber);

}  // namespace stampede::scenario
