#pragma once
// One block of a station: its grid cell, whether it is finished, and which of its faces a
// finished neighbour covers. The block's mesh filter and renderer are authored in the template.

#include <cstdint>

#include "building/grid_position.hpp"
#include "platform/core/component.hpp"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace Tollerby::Systems {

// Which of the station's lists holds a block; kept by the station alone.
enum class BuildUnitList : uint8_t { None, Unready, Ready, Doing, Done };

class BuildUnit : public engine::Component {
public:
    // Found by its kind bit: a station looks for it on every block it takes. The game's first.
    static constexpr uint32_t kKind = engine::kFirstGameKind;
    using Kinded = BuildUnit;
    BuildUnit() { AddKind(kKind); }

    // Set when the station initialises.
    GridPosition pos;
    bool done = false;
    // A finished block lies next to this one on that side (see Station::DoneBuildingUnit).
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool forward = false;
    bool back = false;

    // Run-time, written by the station: the block's mesh is a full cube ("Block_Cube"), noted
    // when the station takes the block so finishing it needs no component lookup; and the list
    // that holds it, so a block reported twice is not counted twice.
    bool isCube = false;
    BuildUnitList list = BuildUnitList::None;
    // The block's renderer (on the same object, so it lives as long as the block).
    engine::MeshRenderer* renderer = nullptr;

    void SetVisible(bool isVisible);
    void Unready() { SetVisible(false); }
    void ReadyBuild() { SetVisible(true); }
    void StartBuild() {}
    void DoneBuild() { done = true; }
    // A builder carries the block: it becomes a child of `buildPivot`, centred, unrotated.
    void ReadyBuildToWorker(engine::Transform& buildPivot);
};

}  // namespace Tollerby::Systems
