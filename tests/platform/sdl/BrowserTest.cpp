// The addresses the game opens reach the desktop's URL opener (xdg-open on
// Linux, here a stand-in on PATH that writes down what it was given).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/TempDirectory.h"
#include "platform/sdl/Browser.h"
#include "support/WebSkips.h"

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto opener = folder_ / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder_ / "opened").string()
                              << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        setenv("PATH", (folder_.path().string() + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    void TearDown() override {
        if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
    }

    // The opener runs detached: waits until it has written `count` lines.
    std::vector<std::string> openedOnceThereAre(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (linesOf(folder_ / "opened").size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return linesOf(folder_ / "opened");
    }

    stampede_test::TempDirectory folder_;
    std::optional<std::string> oldPath_;
};

TEST_F(BrowserTest, EachAddressTheGameAskedForOpensOnceAndIsNamed) {
    STAMPEDE_SKIP_ON_WEB("opens addresses in a browser tab, and Node has none");
    const std::string store = "https://play.google.com/store/apps/details?id=com.stampede.game";
    std::vector<std::string> asked{store};
    platform::sdl::Browser browser;
    std::ostringstream out, err;
    browser.openNew(asked, out, err);
    browser.openNew(asked, out, err);  // nothing new asked for
    EXPECT_EQ(openedOnceThereAre(1), std::vector<std::string>{store});
    EXPECT_NE(out.str().find("opened " + store), std::string::npos) << out.str();

    asked.push_back(store + "&again");
    browser.openNew(asked, out, err);
    EXPECT_EQ(openedOnceThereAre(2), (std::vector<std::string>{store, store + "&again"}));
    EXPECT_EQ(err.str(), "");
}

}  // namespace
