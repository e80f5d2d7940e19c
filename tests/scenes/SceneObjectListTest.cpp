// The object lists at the top of the scene builders are what testers and
// scripts go by: every path they name must exist in the scene as built.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "scenes/SceneHarness.h"

namespace stampede::test {
namespace {

// "Level0..Level9" names both ends; "Coins500.." and "MainCamera..." the first.
std::vector<std::string> expandRange(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string last = path.substr(parent.size());
    const auto dots = last.find("..");
    if (dots == std::string::npos) return {path};
    std::vector<std::string> ends{parent + last.substr(0, dots)};
    std::string upper = last.substr(dots);
    while (!upper.empty() && upper.front() == '.') upper.erase(0, 1);
    if (!upper.empty()) ends.push_back(parent + upper);
    return ends;
}

// The paths the list in the leading comment of `sourceFile` names: each row's
// first column (a path, or "A .. B, C" for several roots) and, in its
// description, every path with a slash, taken from the row's own object
// unless it starts at the row's root.
std::vector<std::string> listedPaths(const std::string& sourceFile) {
    std::ifstream in(std::string(STAMPEDE_SOURCE_DIR) + "/" + sourceFile);
    EXPECT_TRUE(in) << sourceFile;
    static const std::regex row(R"(^//   (\S.*?)(?:\s{2,}(.*))?$)");
    static const std::regex continuation(R"(^// {4,}(.*)$)");
    // Object names start with a capital; "scenes/GameplayWorld.h" is a file.
    static const std::regex slashed(R"([A-Z]\w*(?:\.\.\w*)?(?:/[A-Z]\w*(?:\.\.\w*)?)+)");
    static const std::regex column(R"([A-Za-z_][\w/., ]*)");
    std::vector<std::string> paths;
    std::string line, rowPath;
    bool inList = false;
    auto fromDescription = [&](const std::string& text) {
        if (rowPath.empty()) return;
        const std::string root = rowPath.substr(0, rowPath.find('/'));
        for (std::sregex_iterator it(text.begin(), text.end(), slashed), end; it != end; ++it) {
            const std::string found = it->str();
            const bool absolute = found.substr(0, found.find('/')) == root;
            for (const auto& p : expandRange(absolute ? found : rowPath + "/" + found)) paths.push_back(p);
        }
    };
    while (std::getline(in, line)) {
        if (!line.starts_with("//")) {
            if (inList) break;
            continue;
        }
        if (line.find("Object paths") != std::string::npos) {
            inList = true;
            continue;
        }
        if (!inList) continue;
        std::smatch m;
        if (std::regex_match(line, m, continuation)) {
            fromDescription(m[1].str());
        } else if (std::regex_match(line, m, row)) {
            const std::string first = m[1].str();
            rowPath.clear();
            if (!std::regex_match(first, column)) continue;  // a remark, not a row
            std::stringstream roots(std::regex_replace(first, std::regex(R"( \.\. )"), ".."));
            std::string one;
            while (std::getline(roots, one, ',')) {
                while (!one.empty() && one.front() == ' ') one.erase(0, 1);
                const std::vector<std::string> ends = expandRange(one);
                paths.insert(paths.end(), ends.begin(), ends.end());
                if (rowPath.empty()) rowPath = ends.front();
            }
            fromDescription(m[2].str());
        }
    }
    EXPECT_FALSE(paths.empty()) << sourceFile << " lists no object";
    return paths;
}

class SceneObjectListTest : public GameSceneTest {};

TEST_F(SceneObjectListTest, EveryPathTheScenesListExists) {
    struct Case {
        const char* scene;
        const char* source;
    };
    for (const Case c :
         {Case{"Splash", "scenes/SplashScene.cpp"}, Case{"Mainmenu", "scenes/MainmenuScene.cpp"},
          Case{"Gameplay", "scenes/GameplayScene.cpp"}}) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        runtime().loadFirstScene(c.scene);
        step();
        for (const std::string& path : listedPaths(c.source))
            EXPECT_NE(engine::SceneManager::findObject(path), nullptr) << c.source << " lists " << path;
    }
}

}  // namespace
}  // namespace stampede::test
