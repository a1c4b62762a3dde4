// The saved record as stored text: read, migrated, its dates asked, written back and read again.
#include "economy/save_state.hpp"
#include "economy/table_upgrade_loader.hpp"
#include "fuzz_support.hpp"
#include "platform/core/world.hpp"

namespace {
// The record is read in a world, as in the game: its upgrade tables (the game's own) bound the
// levels. One for the whole run; each input only reads and writes text.
engine::World& GameWorld() {
    static engine::World* world = [] {
        fuzz::Scratch();  // quiet log
        auto* w = new engine::World(engine::World::Options{1, ""});
        Tollerby::TableUpgradeLoader::LoadInto(*w);
        return w;
    }();
    return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)GameWorld();
    std::string problems;
    Tollerby::SaveState record = Tollerby::SaveState::FromStoredText(fuzz::Text(data, size), &problems);
    record.migrate();
    (void)record.CanGetVipCrystal();
    (void)record.GetFirstOpenTime();
    const std::string text = record.ToStoredText();
    Tollerby::SaveState again = Tollerby::SaveState::FromStoredText(text, &problems);
    if (again.ToStoredText() != text) __builtin_trap();  // what we write reads back the same
    return 0;
}
