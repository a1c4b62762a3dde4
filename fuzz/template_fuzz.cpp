// A template file built into a detached tree with every component the game registers.
#include "fuzz_support.hpp"
#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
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
    // Nested templates resolve inside the scratch folder: the input may include itself.
    fuzz::WriteFile("Prefab/Input.json", fuzz::Text(data, size));
    engine::World world{engine::World::Options{1, fuzz::Scratch().string()}};
    if (const engine::Template* t = world.resources().LoadTemplate("Prefab/Input"))
        (void)engine::BuildDetached(world, t->json(), "Prefab/Input.json", registry);
    return 0;
}
