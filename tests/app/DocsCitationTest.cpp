#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace stampede::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = STAMPEDE_SOURCE_DIR;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> filesUnder(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
}

struct KnownTests {
    std::set<std::string> suites;
    std::set<std::string> tests;  // "Suite.Name"
};

KnownTests testsInTheSources() {
    const std::regex test(R"re(\b(?:TEST|TEST_F|TEST_P)\(\s*(\w+)\s*,\s*(\w+)\s*\))re");
    KnownTests known;
    for (const fs::path& file : filesUnder(kSource / "tests", ".cpp")) {
        const std::string text = contentOf(file);
        for (std::sregex_iterator it(text.begin(), text.end(), test), end; it != end; ++it) {
            known.suites.insert((*it)[1].str());
            known.tests.insert((*it)[1].str() + "." + (*it)[2].str());
        }
    }
    return known;
}

// Class names scripts reach ("MenuController.StoreAppDetailsPage" is a field, not a test).
std::set<std::string> registeredClassNames() {
    const std::regex block(R"re(ENGINE_REGISTER_AS\(\s*\w+\s*,\s*"(\w+)"\s*\))re");
    std::set<std::string> names;
    for (const char* folder : {"engine", "core", "ads", "audio", "gameplay", "ui", "scenes"}) {
        for (const fs::path& file : filesUnder(kSource / folder, ".cpp")) {
            const std::string text = contentOf(file);
            for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it) {
                names.insert((*it)[1].str());
            }
        }
    }
    return names;
}

std::vector<fs::path> theDocs() {
    std::vector<fs::path> docs = filesUnder(kSource / "docs", ".md");
    docs.push_back(kSource / "README.md");
    return docs;
}

// Every `Suite.Name`, `Suite.*` and bare `SomethingTest` the README and docs/
// name in backticks is a test of the sources, so a renamed or removed test
// cannot leave a citation behind.
TEST(DocsCitation, EveryTestTheDocsCiteExists) {
    const KnownTests known = testsInTheSources();
    ASSERT_GT(known.tests.size(), 100u);  // the scan found the suites at all
    const std::set<std::string> classes = registeredClassNames();
    const std::regex cited(R"re(`([A-Z]\w*)(?:\.([A-Z]\w*|\*))?`)re");
    int citations = 0;
    for (const fs::path& doc : theDocs()) {
        const std::string text = contentOf(doc);
        for (std::sregex_iterator it(text.begin(), text.end(), cited), end; it != end; ++it) {
            const std::string suite = (*it)[1].str();
            const std::string name = (*it)[2].str();
            if (classes.count(suite) != 0) continue;
            const std::string where = fs::relative(doc, kSource).string() + ": " + (*it)[0].str();
            if (name.empty()) {
                if (!suite.ends_with("Test")) continue;  // a type or a word, not a suite
                EXPECT_EQ(known.suites.count(suite), 1u) << where << " names no test suite";
            } else if (name == "*") {
                EXPECT_EQ(known.suites.count(suite), 1u) << where << " names no test suite";
            } else {
                EXPECT_EQ(known.tests.count(suite + "." + name), 1u) << where << " names no test";
            }
            ++citations;
        }
    }
    EXPECT_GT(citations, 50);
}

// Each entry of docs/decisions.md is pointed to from the code that departs
// from the design (`// docs/decisions.md, "Heading".`), and each such pointer
// names an entry that exists.
TEST(DocsCitation, EveryDecisionAndThePlaceThatMakesItPointToEachOther) {
    std::set<std::string> headings;
    {
        std::istringstream lines(contentOf(kSource / "docs/decisions.md"));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("### ")) headings.insert(line.substr(4));
        }
    }
    ASSERT_GT(headings.size(), 10u);
    const std::regex pointer(R"re(docs/decisions\.md, "([^"]+)")re");
    std::set<std::string> pointedTo;
    for (const char* folder :
         {"engine", "platform", "sdk", "core", "gameplay", "ui", "audio", "ads", "scenes", "app"}) {
        for (const char* extension : {".cpp", ".h"}) {
            for (const fs::path& file : filesUnder(kSource / folder, extension)) {
                const std::string text = contentOf(file);
                for (std::sregex_iterator it(text.begin(), text.end(), pointer), end; it != end; ++it) {
                    const std::string heading = (*it)[1].str();
                    EXPECT_EQ(headings.count(heading), 1u) << fs::relative(file, kSource).string()
                                                           << " points to no decision \"" << heading << "\"";
                    pointedTo.insert(heading);
                }
            }
        }
    }
    for (const std::string& heading : headings) {
        EXPECT_EQ(pointedTo.count(heading), 1u)
            << "no code comment points to the decision \"" << heading << "\": add // docs/decisions.md, \""
            << heading << "\". where the code departs from the design";
    }
}

}  // namespace
}  // namespace stampede::test
