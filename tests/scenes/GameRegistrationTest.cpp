#include <cxxabi.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "gameplay/HitReaction.h"
#include "gameplay/PersonRagdoll.h"
#include "scenes/SceneHarness.h"
#include "scenes/SceneRegistry.h"

namespace stampede::test {
namespace {

std::string qualifiedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? demangled.get() : type.name();
}

// Every name given to ENGINE_REGISTER_AS in the source files of `folders`.
std::set<std::string> namesRegisteredIn(std::initializer_list<const char*> folders) {
    const std::regex block(R"re(ENGINE_REGISTER_AS\(\s*\w+\s*,\s*"([^"]+)"\s*\))re");
    std::set<std::string> names;
    for (const char* folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(STAMPEDE_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), block), end; it != end; ++it) {
                names.insert((*it)[1].str());
            }
        }
    }
    return names;
}

TEST(GameRegistrationTest, EveryRegistrationBlockOfTheEngineAndTheGameIsCalled) {
    const auto names = namesRegisteredIn({"engine", "core", "ads", "audio", "gameplay", "ui", "scenes"});
    ASSERT_GT(names.size(), 50u);  // the scan found the blocks at all
    for (const std::string& name : names) {
        EXPECT_NE(engine::Registry::find(name), nullptr)
            << name << " has a registration block that its layer's registration list does not call";
    }
}

TEST(GameRegistrationTest, EveryOperationNamesTheEnumerationItTakes) {
    // An enumeration registered after an operation that takes it leaves the
    // parameter described only as "enum".
    for (const engine::ClassInfo* cls : engine::Registry::all()) {
        for (const auto& [name, operation] : cls->operations) {
            EXPECT_THAT(operation.parameterTypes, ::testing::Not(::testing::Contains("enum")))
                << cls->name << "." << name;
        }
    }
}

TEST(GameRegistrationTest, RenamedClassesKeepTheirDesignedNames) {
    const std::pair<const char*, std::type_index> designed[] = {
        {"TestScript", typeid(HitReaction)},
        {"RagdollController1", typeid(PersonRagdoll)},
    };
    for (const auto& [name, type] : designed) {
        const engine::ClassInfo* cls = engine::Registry::find(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->type, type) << name;
    }
}

class EverySceneTest : public GameSceneTest {
protected:
    // Each component of the game's own classes, or of a class deriving from a
    // registered one, must be found as exactly its own class.
    void expectEveryComponentResolves(const engine::GameObject& object, const std::string& path) {
        for (const auto& component : object.components()) {
            const engine::Component& part = *component;
            const std::type_info& type = typeid(part);
            const engine::ClassInfo* cls = engine::Registry::classOf(*component);
            const bool ours = qualifiedName(type).starts_with("stampede::");
            if (!ours && cls == nullptr) continue;  // an engine part scripts do not reach (Canvas, Text...)
            EXPECT_TRUE(cls != nullptr && cls->type == std::type_index(type))
                << path << ": " << qualifiedName(type) << " is not registered as its own class";
        }
        for (const auto& child : object.children())
            expectEveryComponentResolves(*child, path + "/" + child->name());
    }

    void expectEverySceneObjectResolves() {
        for (engine::Scene* scene : runtime().loadedScenes()) {
            for (const auto& root : scene->rootObjects()) expectEveryComponentResolves(*root, root->name());
        }
    }
};

TEST_F(EverySceneTest, EveryComponentOfEverySceneIsRegisteredAsItsOwnClass) {
    runtime().loadFirstScene(kFirstScene);
    expectEverySceneObjectResolves();
    for (const char* scene : {"Mainmenu", "Gameplay", kProvingGround}) {
        SCOPED_TRACE(scene);
        runtime().requestSceneLoad(scene);
        step();
        ASSERT_EQ(activeScene(), scene);
        expectEverySceneObjectResolves();
    }
}

}  // namespace
}  // namespace stampede::test
