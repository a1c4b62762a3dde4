#pragma once
// Moves every object attached to the rail strip, once per frame after every frame tick and
// sequence, in the order they registered. One instance per game scene (`Instance`).
//
// The list is made with room for 5,000 objects and removal swaps the last entry in, so
// registering, unregistering and moving allocate nothing in a steady frame.
//
// While the train stands nothing needs placing unless someone moved an attached object (or
// something above it) or attached, detached or registered one: the registered transforms count
// their changes in one counter, and a frame in which neither it nor any strip has moved since
// the last walk skips the walk.

#include <cstdint>
#include <vector>

#include "game/game_state.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby {

class ChunkRecycler;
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
    // Something its transform does not count has changed what an object needs (attached or
    // detached): the next frame looks at every object.
    void Changed() { ++changes_; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Whether nothing can need placing: no counted change since the last walk began, every
    // object's transform counted here, and every strip of the last walk alive where it stood.
    bool NothingMoved() const;
    void NoteStrip(ChunkRecycler& strip);
    // Stops obj's transform counting here (when it leaves the list or the manager goes).
    void Unwatch(RecyclerAttached& obj);

    std::vector<RecyclerAttached*> recycleObjs_;
    // Objects removed while the list is being walked leave a null here; compacted after it.
    bool walking_ = false;
    bool holes_ = false;
    // Bumped by every change of a watched transform and by Changed; walkedAt_ is its value when
    // the last walk began (none yet: never equal).
    uint64_t changes_ = 0;
    uint64_t walkedAt_ = UINT64_MAX;
    // Registered objects whose transform counts its changes elsewhere.
    size_t unwatched_ = 0;
    struct StripAt {
        engine::Ref<ChunkRecycler> strip;
        float position;
    };
    // The strips the objects of the last walk moved with, and where each stood then.
    std::vector<StripAt> strips_;
};

}  // namespace Tollerby
