/*
 * Asks the current world's UI event system about each touch, then about three fixed pointer ids.
 * Without a world or an event system the answer is false, so world taps still go through.
 */
#include "game/ui_input.hpp"

#include "game/game_state.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

bool UiInput::IsTouchOnUi() {
    engine::World* world = engine::World::Current();
    const engine::IPointerOverUi* ui = world ? world->input().pointerOverUi() : nullptr;
    if (!ui) {
        // Said once for each world that lacks one.
        if (world) {
            bool& reported = Tollerby::GameState::Of(*world).reportedNoEventSystem;
            if (!reported)
                engine::log::Error("UiInput.IsTouchOnUi: there is no UI event system in the scene");
            reported = true;
        }
        return false;
    }
    for (const engine::Touch& t : world->input().touches())
        if (ui->IsPointerOverUi(t.fingerId)) return true;
    // These ids are asked about even when the touch list is empty.
    for (int id : {-1, 0, 1})
        if (ui->IsPointerOverUi(id)) return true;
    return false;
}
