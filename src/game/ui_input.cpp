#include "game/ui_input.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

bool UiInput::IsTouchOnUi() {
    engine::World* world = engine::World::Current();
    const engine::IPointerOverUi* ui = world ? world->input().pointerOverUi() : nullptr;
    if (!ui) {
        static bool reported = false;
        if (!reported) {
            engine::log::Error("UiInput.IsTouchOnUi: there is no UI event system in the scene");
            reported = true;
        }
        return false;
    }
    for (const engine::Touch& t : world->input().touches())
        if (ui->IsPointerOverUi(t.fingerId)) return true;
    for (int id : {-1, 0, 1})
        if (ui->IsPointerOverUi(id)) return true;
    return false;
}
