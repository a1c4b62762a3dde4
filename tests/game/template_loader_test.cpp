/*
 * Starts a template load from a component's sequence and runs frames until the object arrives. The
 * callback must fire exactly once and after the request, with an object in the active scene, and
 * the loader's own scene must be gone by the end.
 */
#include "game/template_loader.hpp"

#include <gtest/gtest.h>

#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"

namespace {
struct Requester : engine::Component {};
}  // namespace

TEST(TemplateLoader, CreatesTheObjectInTheGameSceneAndUnloadsTheLoaderScene) {
    engine::World world{engine::World::Options{1, std::string(RAMBLEWICK_TEST_FIXTURES_DIR) + "/content"}};
    Tollerby::RegisterGameComponents(world.services().components());
    engine::Scene& game = world.CreateScene("Game");
    // The delivered object is expected in this scene, so it has to be active before the load
    // starts.
    world.SetActiveScene(game);
    auto& requester = world.CreateObject("StationManager").AddComponent<Requester>();
    const engine::Template* plain = world.resources().LoadTemplate("Prefab/Plain");
    ASSERT_NE(plain, nullptr);

    // The callback writes to these by reference in a later frame, so they must outlive the frame
    // loop.
    engine::SceneObject* delivered = nullptr;
    int calls = 0;
    requester.StartSequence(
        Tollerby::Utilities::TemplateLoader::LoadAsync(plain, [&](engine::SceneObject* o) {
            delivered = o;
            ++calls;
        }));
    EXPECT_EQ(calls, 0) << "nothing is created inside the request's frame";
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->name(), "Plain");
    EXPECT_EQ(delivered->scene(), &game);
    EXPECT_EQ(world.FindScene(Tollerby::Utilities::TemplateLoader::kLoaderScene), nullptr);
}
