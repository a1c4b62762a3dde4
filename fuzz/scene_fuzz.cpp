// A scene file instantiated into a scene (Awake and OnEnable run) and one frame played.
#include "fuzz_support.hpp"
#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/json.hpp"
#include "platform/content/template.hpp"
#include "platform/core/world.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every component the game registers, made once for the whole run.
    static engine::ComponentRegistry& registry = *[] {
        fuzz::Scratch();
        auto* r = new engine::ComponentRegistry;
        Tollerby::RegisterGameComponents(*r);
        return r;
    }();
    const auto json = engine::ParseJson(fuzz::Text(data, size));
    if (!json) return 0;
    engine::World world{engine::World::Options{1, fuzz::Scratch().string()}};
    engine::Scene& scene = world.CreateScene("Fuzz");
    engine::InstantiateSceneObjects(world, *json, "Scenes/Input.json", scene, &registry);
    return 0;
}
