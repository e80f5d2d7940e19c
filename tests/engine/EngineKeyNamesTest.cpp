#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "engine/KeyNames.h"

namespace {

TEST(EngineKeyNamesTest, KnowsTheKeyboardsNamesAndNothingElse) {
    const std::pair<std::string_view, bool> cases[] = {
        {"A", true},          {"Z", true},      {"7", true},          {"F1", true}, {"F12", true},
        {"Space", true},      {"Escape", true}, {"Left Shift", true}, {"a", false}, {"space", false},
        {"F0", false},        {"F01", false},   {"F13", false},       {"", false},  {"Spacebar", false},
        {"LeftShift", false}, {"AB", false},
    };
    for (const auto& [name, known] : cases) EXPECT_EQ(engine::isKeyName(name), known) << '"' << name << '"';
}

}  // namespace
