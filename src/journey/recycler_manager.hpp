#pragma once
// Moves every object attached to the rail strip, once per frame after every frame tick and
// sequence, in the order they registered. One instance per game scene (`Instance`).
//
// The list is made with room for 5,000 objects and removal swaps the last entry in, so
// registering, unregistering and moving allocate nothing in a steady frame.

#include <vector>

#include "game/game_state.hpp"
#include "platform/core/component.hpp"

namespace Tollerby {

class RecyclerAttached;

class RecyclerManager : public engine::Component {
public:
    static constexpr size_t kReserved = 5000;

    // The manager of the game scene; set when it is created, cleared when it goes.
    static constexpr CurrentInstance<RecyclerManager, &GameState::recyclerManager> Instance{};

    // Registers an attached object (at its start); an object already registered stays once.
    void Push(RecyclerAttached& obj);
    // Unregisters it (when it is destroyed).
    void Pop(RecyclerAttached& obj);
    size_t count() const { return recycleObjs_.size(); }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<RecyclerAttached*> recycleObjs_;
    // Objects removed while the list is being walked leave a null here; compacted after it.
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace Tollerby
