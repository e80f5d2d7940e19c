#include <gtest/gtest.h>

#include "engine/graphics/SpriteLibrary.h"
#include "support/EngineFixture.h"

namespace {

using engine::graphics::Sprite;
using engine::graphics::SpriteLibrary;
using engine::graphics::Texture;

class SpriteLibraryTest : public stampede::test::EngineFixture {};

// A name given twice keeps the newer picture; an unknown name finds nothing
// and is reported once, however often an image asks for it.
TEST_F(SpriteLibraryTest, NamesFindTheirNewestPictureAndAnUnknownNameIsReportedOnce) {
    SpriteLibrary library;
    library.add({"coin", Texture::solid("old", {255, 0, 0, 255})});
    library.add({"coin", Texture::solid("new", {0, 255, 0, 255})});
    library.add({"empty", nullptr});
    ASSERT_NE(library.find("coin"), nullptr);
    EXPECT_EQ(library.find("coin")->texture->name(), "new");
    EXPECT_EQ(library.find("empty"), nullptr) << "a sprite without a picture draws as a rectangle";

    EXPECT_EQ(library.lookUp("hat"), nullptr);
    EXPECT_EQ(library.lookUp("hat"), nullptr);
    EXPECT_NE(library.lookUp("coin"), nullptr);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_TRUE(log().containsError("no sprite named 'hat'"));
}

}  // namespace
