// libFuzzer entry point: any bytes as a scenario script. The parser must
// never crash, every error must name a line of the input, and every word it
// reads must read back unchanged once written in quotes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "fuzz/FuzzTarget.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

int lineCount(std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) lines += text[i] == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stampede::scenario;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParseResult result = parseScript(text, "fuzz.txt");
    if (result.error) {
        require(result.error->line >= 1 && result.error->line <= lineCount(text));
        require(!result.error->message.empty());
    }
    for (const Command& command : result.script.commands)
        require(command.line >= 1 && command.line <= lineCount(text));

    const std::string_view firstLine = text.substr(0, text.find('\n'));
    const LineTokens tokens = tokenizeLine(firstLine);
    if (!tokens.error) {
        std::string written;
        for (const Token& token : tokens.tokens) written += quote(token.text) + " ";
        const LineTokens again = tokenizeLine(written);
        require(!again.error && again.tokens.size() == tokens.tokens.size());
        for (std::size_t i = 0; i < tokens.tokens.size(); ++i)
            require(again.tokens[i].text == tokens.tokens[i].text);
    }
    return 0;
}
