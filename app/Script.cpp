#include "app/Script.h"

#include <stdexcept>

#include "app/ScriptRows.h"

namespace stampede::scenario {

void fail(std::string message) { throw LineError{std::move(message)}; }

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void Words::expectCount(std::size_t n) const {
    if (count() != n) {
        fail(tokens_[head_].text + " takes " + plural(n, "argument") + ", got " + std::to_string(count()) +
             " (usage: " + usage_ + ")");
    }
}

const std::string& Words::choice(std::size_t i, std::initializer_list<const char*> choices) const {
    const Token& token = (*this)[i];
    for (const char* c : choices) {
        if (!token.quoted && token.text == c) return token.text;
    }
    std::string list;
    for (const char* c : choices) list += (list.empty() ? "" : "|") + std::string(c);
    fail(tokens_[head_].text + " expects " + list + ", got " + token.raw + " (usage: " + usage_ + ")");
}

double Words::number(std::size_t i, const char* what) const {
    const Token& token = (*this)[i];
    auto value = token.quoted ? std::nullopt : parseNumber(token.text);
    if (!value) fail(std::string(what) + " must be a number, got " + token.raw + " (usage: " + usage_ + ")");
    return *value;
}

std::int64_t Words::integer(std::size_t i, const char* what) const {
    const Token& token = (*this)[i];
    auto value = token.quoted ? std::nullopt : parseInteger(token.text);
    if (!value)
        fail(std::string(what) + " must be a whole number, got " + token.raw + " (usage: " + usage_ + ")");
    return *value;
}

std::string_view Command::word() const { return row != nullptr ? row->word : ""; }

namespace {

template <class Row>
std::string wordsOf(std::span<const Row> rows) {
    std::string words;
    for (const Row& row : rows) words += (words.empty() ? "" : ", ") + std::string(row.word);
    return words;
}

template <class Row>
const Row* findRow(std::span<const Row> rows, const Token& head) {
    if (head.quoted) return nullptr;
    for (const Row& row : rows) {
        if (head.text == row.word) return &row;
    }
    return nullptr;
}

Command parseCommand(const std::vector<Token>& tokens, int lineNumber) {
    const Token& head = tokens[0];
    if (head.quoted) fail("a command must not be quoted: " + head.raw);
    const CommandRow* row = findRow(commandRows(), head);
    if (row == nullptr) fail("unknown command " + head.raw + " (commands: " + commandWords() + ")");
    Command command;
    command.row = row;
    command.line = lineNumber;
    command.body = row->parse(Words(tokens, 0, row->usage));
    return command;
}

}  // namespace

std::string commandWords() { return wordsOf(commandRows()); }
std::string queryWords() { return wordsOf(queryRows()); }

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

Query parseQuery(const std::vector<Token>& tokens, std::size_t& pos, bool stopAtOperator) {
    if (pos >= tokens.size()) fail("missing query (one of " + queryWords() + ")");
    const Token& head = tokens[pos];
    const QueryRow* row = findRow(queryRows(), head);
    if (row == nullptr) fail("unknown query " + head.raw + " (one of " + queryWords() + ")");

    Query query;
    query.row = row;
    const std::size_t start = pos;
    ++pos;
    std::size_t wanted = row->arguments;
    if (row->optionalLast) {
        const std::size_t available = tokens.size() - pos;
        const bool given = stopAtOperator ? (available > wanted && !isOperatorToken(tokens[pos + wanted]))
                                          : available == wanted + 1;
        if (given) ++wanted;
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        if (pos >= tokens.size() || (stopAtOperator && isOperatorToken(tokens[pos]))) {
            fail(std::string(head.text) + " takes " + plural(row->arguments, "argument") +
                 " (usage: " + row->usage + ")");
        }
        query.args.push_back(tokens[pos].text);
        ++pos;
    }
    if (row->check != nullptr) {
        // Words sees the query's own arguments only.
        const std::vector<Token> own(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                     tokens.begin() + static_cast<std::ptrdiff_t>(pos));
        row->check(Words(own, 0, row->usage), query);
    }
    for (std::size_t i = start; i < pos; ++i) query.text += (i == start ? "" : " ") + tokens[i].raw;
    return query;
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

void CommandList::add(std::string_view line, int lineNumber) {
    text_.append(line);
    lines_.push_back(Line{static_cast<std::uint32_t>(text_.size()), lineNumber});
}

Command CommandList::operator[](std::size_t index) const {
    const std::uint32_t begin = index == 0 ? 0 : lines_[index - 1].end;
    LineParse line =
        parseLine(std::string_view(text_).substr(begin, lines_[index].end - begin), lines_[index].number);
    // Every line here parsed once already, against the same registry.
    if (!line.command)
        throw std::logic_error("script line " + std::to_string(lines_[index].number) + " no longer reads");
    return std::move(*line.command);
}

ParseResult parseScript(std::string_view source, std::string file, std::size_t maxCommands) {
    ParseResult result;
    result.script.file = std::move(file);
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        ++lineNumber;
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view text = source.substr(pos, end - pos);
        // docs/decisions.md, "A script line's CR LF ending is not part of the line".
        // A line ending of CR LF is a line ending, not part of the line.
        if (text.ends_with('\r')) text.remove_suffix(1);
        LineParse line = parseLine(text, lineNumber);
        if (line.error) {
            result.error = SyntaxError{lineNumber, *line.error};
            return result;
        }
        if (line.command) {
            if (result.script.commands.size() == maxCommands) {
                result.error =
                    SyntaxError{lineNumber, "the script has more than " + std::to_string(maxCommands) +
                                                " commands; split it into several"};
                return result;
            }
            result.script.commands.add(text, lineNumber);
        }
        pos = end + 1;
    }
    return result;
}

}  // namespace stampede::scenario
