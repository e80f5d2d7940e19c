#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRows.h"
#include "sdk/Operations.h"

// The language's tables against docs/scenario-scripts.md and the SDKs, so a
// new command or query cannot be added without its line in the docs, and no
// documented word is left without its row.
namespace stampede::scenario {
namespace {

std::string sourceFile(const std::string& path) {
    std::ifstream in(STAMPEDE_SOURCE_DIR "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string docs() { return sourceFile("docs/scenario-scripts.md"); }

// The `code` spans of a piece of Markdown, with table-escaped pipes unescaped.
std::vector<std::string> codeSpans(const std::string& text) {
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        std::string span = text.substr(open + 1, close - open - 1);
        for (std::size_t bar = span.find("\\|"); bar != std::string::npos; bar = span.find("\\|", bar))
            span.erase(bar, 1);
        spans.push_back(span);
        open = close + 1;
    }
    return spans;
}

// The forms in the first cell of every table whose header's first cell is `header`.
std::set<std::string> documentedForms(const std::string& header) {
    std::set<std::string> forms;
    std::istringstream lines(docs());
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| " + header + " |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (line.rfind("|", 0) != 0) {
            inTable = false;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        // The first cell ends at the first pipe that is not escaped.
        std::size_t end = 1;
        while ((end = line.find('|', end)) != std::string::npos && line[end - 1] == '\\') ++end;
        for (const std::string& form : codeSpans(line.substr(1, end - 1))) forms.insert(form);
    }
    return forms;
}

template <class Row>
std::set<std::string> usageForms(std::span<const Row> rows) {
    std::set<std::string> forms;
    for (const Row& row : rows) {
        std::string usage = row.usage;
        for (std::size_t cut; (cut = usage.find(", or ")) != std::string::npos; usage.erase(0, cut + 5))
            forms.insert(usage.substr(0, cut));
        forms.insert(usage);
    }
    return forms;
}

template <class Row>
void expectEveryFormStartsWithItsWord(std::span<const Row> rows) {
    std::set<std::string> words;
    for (const Row& row : rows) {
        EXPECT_TRUE(words.insert(row.word).second) << "two rows for " << row.word;
        for (const std::string& form : usageForms(std::span<const Row>(&row, 1))) {
            EXPECT_EQ(form.substr(0, form.find(' ')), row.word) << "usage of " << row.word << ": " << form;
        }
    }
}

TEST(ScriptLanguage, EveryRowIsOneWordWhoseUsageFormsStartWithIt) {
    expectEveryFormStartsWithItsWord(commandRows());
    expectEveryFormStartsWithItsWord(queryRows());
}

TEST(ScriptLanguage, TheDocsListExactlyTheCommandsAndTheirUsage) {
    EXPECT_EQ(documentedForms("command"), usageForms(commandRows()));
}

TEST(ScriptLanguage, TheDocsListExactlyTheQueriesAndTheirUsage) {
    EXPECT_EQ(documentedForms("query"), usageForms(queryRows()));
}

TEST(ScriptLanguage, TheDocsListExactlyTheSdkOperationsAScriptMayCount) {
    const std::string text = docs();
    const std::size_t start = text.find("SDK operations: AdMob");
    ASSERT_NE(start, std::string::npos);
    const std::size_t pelora = text.find("; Pelora", start);
    const std::size_t end = text.find("\n\n", start);
    ASSERT_LT(pelora, end);
    const std::vector<std::string> admob = codeSpans(text.substr(start, pelora - start));
    const std::vector<std::string> peloraNames = codeSpans(text.substr(pelora, end - pelora));
    const auto names = [](std::string_view network) {
        const auto span = sdk::operationNames(network);
        return std::vector<std::string>(span.begin(), span.end());
    };
    EXPECT_THAT(admob, ::testing::UnorderedElementsAreArray(names("admob")));
    EXPECT_THAT(peloraNames, ::testing::UnorderedElementsAreArray(names("pelora")));
}

// The complete example the README and the language's docs show is a scenario
// the tests run, so a renamed object or command cannot leave it stale.
TEST(ScriptLanguage, TheDocsCompleteExampleIsTheScenarioTheTestsRun) {
    const std::string example = sourceFile("tests/scenarios/complete_example.txt");
    ASSERT_FALSE(example.empty());
    for (const char* doc : {"README.md", "docs/scenario-scripts.md"}) {
        SCOPED_TRACE(doc);
        const std::string text = sourceFile(doc);
        const std::size_t intro = text.find("complete example");
        ASSERT_NE(intro, std::string::npos);
        const std::size_t open = text.find("```text\n", intro);
        ASSERT_NE(open, std::string::npos);
        const std::size_t start = open + 8;
        const std::size_t close = text.find("```\n", start);
        ASSERT_NE(close, std::string::npos);
        EXPECT_EQ(text.substr(start, close - start), example);
    }
}

}  // namespace
}  // namespace stampede::scenario
