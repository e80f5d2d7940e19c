// The game finds its data beside its executable, installed or in a build tree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/AssetDirectory.h"
#include "platform/TempDirectory.h"

namespace {

void makeAssets(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "README.md") << "game data\n";
}

TEST(AssetDirectory, AnInstalledGameFindsShareBesideItsBin) {
    stampede_test::TempDirectory prefix;
    makeAssets(prefix / "share/stampede/assets");
    makeAssets(prefix / "assets");  // a stray folder higher up loses to the installed one
    EXPECT_EQ(engine::findAssetDirectory(prefix / "bin/stampede"), prefix / "share/stampede/assets");
}

TEST(AssetDirectory, ABuildTreeFindsTheSourceTreesAssetsAFewFoldersUp) {
    stampede_test::TempDirectory source;
    makeAssets(source / "assets");
    EXPECT_EQ(engine::findAssetDirectory(source / "build/dev/stampede"), source / "assets");
    EXPECT_EQ(engine::findAssetDirectory(source / "build/dev/tests/stampede_tests"), source / "assets");
}

TEST(AssetDirectory, AFolderWithoutTheMarkerIsNotTakenForTheAssets) {
    stampede_test::TempDirectory root;
    std::filesystem::create_directories(root / "assets");
    EXPECT_EQ(engine::findAssetDirectory(root / "bin/stampede"), std::nullopt);
    EXPECT_EQ(engine::findAssetDirectory("stampede"), std::nullopt);
}

TEST(AssetDirectory, TheRunningTestsFindTheGamesAssets) {
    EXPECT_TRUE(std::filesystem::is_regular_file(engine::assetDirectory() / "TestAdmob_ID.json"));
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// So a build tree made anywhere (cmake -S . -B /tmp/b) needs no source tree to run.
TEST(AssetDirectory, TheBuiltGameFindsACopyOfEveryAssetInItsOwnBuildTree) {
    const std::filesystem::path game = STAMPEDE_GAME;
    const std::filesystem::path built = game.parent_path() / "assets";
    EXPECT_EQ(engine::findAssetDirectory(game), built);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STAMPEDE_SOURCE_DIR "/assets")) {
        if (!entry.is_regular_file()) continue;
        const auto name = std::filesystem::relative(entry.path(), STAMPEDE_SOURCE_DIR "/assets");
        EXPECT_EQ(contentOf(built / name), contentOf(entry.path())) << name;
    }
}

}  // namespace
