#pragma once
// The trains: one template per train level, the level the player chose, and the train now in
// the scene (a child of the manager). Changing the train destroys the current one and brings
// the other in the situation the cycle is in: in its station form while building, at full
// speed while running; the package deposit moves onto the new train.

#include <cstdint>
#include <vector>

#include "game/game_state.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby {

namespace Systems {
class Train;
}

class TrainManager : public engine::Component {
public:
    // The manager of the game scene; set when it is created, cleared when it goes.
    static constexpr CurrentInstance<TrainManager, &GameState::trainManager> Instance{};

    // ---- authored ----------------------------------------------------------------------------
    // Index = train level.
    std::vector<engine::TemplateRef> trainTemplates;

    // ---- run-time ----------------------------------------------------------------------------
    engine::Ref<Systems::Train> current;

    // The selected level (0 until set); setting it spawns that train once the manager exists.
    static int32_t Level() { return GameState::Current().trainLevel; }
    static void SetLevel(int32_t value);

    // Replaces the current train with the one of `level` (clamped into the template list).
    void Spawn(int32_t level);
    // Toggles between the two trains; refused while braking or leaving. The saved record's
    // train choice follows (written by the next save).
    void ChangeTrain();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Tollerby
