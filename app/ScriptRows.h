#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "engine/Registry.h"

// The two tables the scenario language is made of: each command and each
// query is one row, with its word, its usage, how its line is read and what
// the runner does with it (for a command, the runner's run() of the type it
// reads into). Error messages, the parser's checks and the tests
// of docs/scenario-scripts.md all read these rows.
//
// A new command is one row in commandRows() (app/ScriptCommands.cpp) and one
// line in the docs' command tables; a new query, one row in queryRows()
// (app/ScriptQueries.cpp) and one line in the docs' query table.
namespace stampede::scenario {

// A failed check while reading a line; parseLine turns it into its error.
struct LineError {
    std::string message;
};
[[noreturn]] void fail(std::string message);

std::string plural(std::size_t n, const char* word);

// "Class.member" as two words; `usage` names the expected form in the error.
std::pair<std::string, std::string> splitMember(const Token& token, const char* usage);
const engine::ClassInfo& requireClass(const std::string& name);

// The words after the command or query word, with its usage for messages.
class Words {
public:
    Words(const std::vector<Token>& tokens, std::size_t head, std::string usage)
        : tokens_(tokens), head_(head), usage_(std::move(usage)) {}

    std::size_t count() const { return tokens_.size() - head_ - 1; }
    const Token& operator[](std::size_t i) const { return tokens_.at(head_ + 1 + i); }
    // The whole line, command word included.
    const std::vector<Token>& line() const { return tokens_; }
    const std::string& usage() const { return usage_; }

    void expectCount(std::size_t n) const;
    // An unquoted word that must be one of `choices`.
    const std::string& choice(std::size_t i, std::initializer_list<const char*> choices) const;
    double number(std::size_t i, const char* what) const;
    std::int64_t integer(std::size_t i, const char* what) const;

private:
    const std::vector<Token>& tokens_;
    std::size_t head_;
    std::string usage_;
};

struct CommandRow {
    const char* word;
    // The forms of the line, joined with ", or " when there are several;
    // each form is also a line of the docs' command tables.
    const char* usage;
    // Reads the command from its words; calls fail() with what is wrong.
    // What it does is the runner's run() of the type it returns.
    CommandBody (*parse)(const Words& words);
};

struct QueryRow {
    const char* word;
    const char* usage;  // also the query's line in the docs' query table
    std::size_t arguments;
    // One more argument that may follow (the sdk query's unit).
    bool optionalLast;
    // Checks the arguments against the registry or the SDKs; may be empty.
    void (*check)(const Words& words, Query& query);
    ScenarioRunner::Answer (ScenarioRunner::*answer)(const Query& query);
};

std::span<const CommandRow> commandRows();
std::span<const QueryRow> queryRows();

// Reads a query starting at the word at `pos`, as `expect` and `print` do.
// `stopAtOperator` (expect) ends an optional argument at the comparison
// operator; otherwise (print) the query takes the rest of the line.
Query parseQuery(const std::vector<Token>& tokens, std::size_t& pos, bool stopAtOperator);
bool isOperatorToken(const Token& token);
CompareOp toOp(const std::string& text);

}  // namespace stampede::scenario
