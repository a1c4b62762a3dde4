#pragma once
// The station on the root of a station template: it turns the template's meshes into blocks,
// hands them out in one fixed order (lowest layer first), follows each block from not handed
// out to finished, keeps the height of the built surface per column for walkers, and removes
// finished cubes that have become enclosed.
//
// Template shape: the root carries Station and a box collider over the building site; child 0
// holds the blocks (every mesh renderer of the hierarchy, active or not, is a block, its pivot
// at the centre of a unit cube); `confettiPivotRoot` names the parent of the confetti points.
//
// Threads: in background mode, unless the world runs deterministically (the main thread then
// registers at once and shows it done one frame later), RegisterBlocks runs on a worker thread.
// It reads only the grid positions taken before it starts and writes only dict, minZ, width and
// bounds, then publishes IsDoneRegister with release ordering; the main thread reads those fields
// only after an acquire load of IsDoneRegister returned true (the thread is joined only when the
// station is destroyed, so that flag is the one synchronisation). Everything else runs on the
// main thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <glm/vec3.hpp>
#include <thread>
#include <unordered_map>
#include <vector>

#include "building/build_unit.hpp"
#include "building/column_heights.hpp"
#include "building/grid_position.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/gfx/bounds.hpp"

namespace Tollerby::Systems {

class Station : public engine::Component {
public:
    // Background creation takes at most this many blocks per frame.
    static constexpr int kBlocksPerFrame = 74;
    static constexpr const char* kCubeMesh = "Block_Cube";

    ~Station() override;

    // ---- authored --------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> confettiPivotRoot;

    // ---- run-time ----------------------------------------------------------------------------
    // Every block in hand-out order; never shrinks (a removed block stays, as an empty Ref).
    std::vector<engine::Ref<BuildUnit>> units;
    std::deque<engine::Ref<BuildUnit>> unready;
    std::vector<engine::Ref<BuildUnit>> ready;
    std::vector<engine::Ref<BuildUnit>> doing;
    // Finished blocks in order of completion.
    std::vector<engine::Ref<BuildUnit>> done;
    // The blocks still in the scene, by grid cell (the later of two blocks in one cell wins),
    // as their index in `units`: the registration thread then touches no block and no handle.
    std::unordered_map<GridPosition, uint32_t> dict;
    // Top face height of the highest finished block per column.
    ColumnHeights topDict;
    int32_t minZ = 100;
    int32_t width = 0;
    engine::Bounds bounds;

    // ---- derived -----------------------------------------------------------------------------
    bool IsDoneRegister() const { return isDoneRegister_.load(std::memory_order_acquire); }
    // Lists exist and child 0 is shown.
    bool IsInitialised() const { return initialised_; }
    int Count() const { return static_cast<int>(units.size()); }
    int DoneCount() const { return static_cast<int>(done.size()); }
    bool IsDone() const { return DoneCount() == Count(); }
    bool HasUnreadyUnit() const { return !unready.empty(); }
    // DoneCount / Count; a station without blocks is complete (1).
    float Progress() const;

    // ---- operations (main thread) ------------------------------------------------------------
    // Hands out the next block: false and null when none is left.
    bool TryGetUnreadyUnit(BuildUnit*& unit);
    void StartBuildingUnit(BuildUnit& unit);
    void DoneBuildingUnit(BuildUnit& unit);
    // The built height of the column under a world position; 0 where nothing is finished.
    // Inline: every walker asks several times a frame.
    float RaycastGround(const glm::vec3& worldPosition) const {
        if (!IsGridSafe(worldPosition)) return 0.0f;
        const int32_t h = topDict.At(GridColumn{RoundToEven(worldPosition.x), RoundToEven(worldPosition.z)});
        return h == ColumnHeights::kNone ? 0.0f : static_cast<float>(h);
    }
    // Removes a finished block covered left, right, above, in front and behind.
    void HideIfCan(BuildUnit& unit);
    // The block `dict` holds for a cell; null when none (or it has left the scene).
    BuildUnit* BlockAt(const GridPosition& cell) const;

    void PrintBounds() const;
    void DebugBound() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence InitProcess();
    // RegisterCells, then IsDoneRegister is published.
    void RegisterBlocks();
    // Fills dict, minZ, width and bounds from registerPositions_.
    void RegisterCells();
    void LazyInit();
    void CacheY(const BuildUnit& unit);
    // Lays the column rectangle over where the blocks stand now (see LazyInit).
    void PlaceColumns();
    void SetBlocksRootVisible(bool visible);
    void JoinRegistration();
    // Removes `unit` from whichever waiting list holds it.
    void TakeFromList(BuildUnit& unit);

    // Grid cells of `units`, copied for the registration thread before it starts.
    std::vector<GridPosition> registerPositions_;
    // The blocks' box in the root's frame, taken at LazyInit (before any block is carried).
    glm::vec3 siteMin_{0.0f}, siteMax_{0.0f};
    bool hasSite_ = false;
    std::atomic<bool> isDoneRegister_{false};
    std::thread registerThread_;
    bool initialised_ = false;
};

}  // namespace Tollerby::Systems
