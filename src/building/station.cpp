#include "building/station.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/common.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <system_error>

#include "game/game_state.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/render_registry.hpp"

namespace Tollerby::Systems {

namespace {

// A block to hand out: its place in the root's frame, and which of the found renderers it is.
// Small, so that sorting thousands of them moves little.
struct SortedBlock {
    glm::vec3 key;
    uint32_t found;
};

// Positions in the station root's frame, composed from local transforms only, so the hand-out
// order is the same wherever the station happens to stand when it is created. The matrix of
// each level above an object is worked out once for the run of objects under the same one
// (a station's blocks share their parent); nothing may move while positions are asked.
class RootPositions {
public:
    explicit RootPositions(const engine::SceneObject& root) : root_(root) {}

    glm::vec3 Of(const engine::SceneObject& object) {
        if (&object == &root_) return glm::vec3(0.0f);
        glm::vec4 p(object.transform().localPosition(), 1.0f);
        size_t level = 0;
        for (const engine::SceneObject* o = object.parent(); o && o != &root_; o = o->parent(), ++level) {
            if (level == levels_.size()) levels_.push_back({});
            Level& at = levels_[level];
            if (at.object != o) {
                at.object = o;
                at.matrix = o->transform().localMatrix();
            }
            p = at.matrix * p;
        }
        return glm::vec3(p);
    }

private:
    struct Level {
        const engine::SceneObject* object = nullptr;
        glm::mat4 matrix{1.0f};
    };
    const engine::SceneObject& root_;
    std::vector<Level> levels_;
};

// Lower blocks first; within a layer the larger |z|, then the larger |x|.
bool HandOutBefore(const glm::vec3& a, const glm::vec3& b) {
    if (a.y != b.y) return a.y < b.y;
    const float az = std::fabs(a.z), bz = std::fabs(b.z);
    if (az != bz) return az > bz;
    return std::fabs(a.x) > std::fabs(b.x);
}

// A box grown over points; the first point gives the centre. (A zero box is no marker of
// emptiness: a station whose first block sits at the origin still gets that block in its box.)
struct BoxBuilder {
    engine::Bounds box;
    bool any = false;
    void Add(const glm::vec3& p) {
        if (!any) {
            box = {p, glm::vec3(0.0f)};
            any = true;
        } else {
            box.Encapsulate(p);
        }
    }
};

std::string FormatBounds(const engine::Bounds& b) {
    return fmt::format("Center: ({:.2f}, {:.2f}, {:.2f}), Extents: ({:.2f}, {:.2f}, {:.2f})", b.center.x,
                       b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z);
}

struct Side {
    GridPosition (*step)(GridPosition);
    bool BuildUnit::*flag;      // this block's face towards the neighbour
    bool BuildUnit::*opposite;  // the neighbour's face towards this block
};

// The order in which a finished cube visits its neighbours.
constexpr Side kSides[] = {
    {&GridPositionExtensions::left, &BuildUnit::left, &BuildUnit::right},
    {&GridPositionExtensions::right, &BuildUnit::right, &BuildUnit::left},
    {&GridPositionExtensions::up, &BuildUnit::up, &BuildUnit::down},
    {&GridPositionExtensions::down, &BuildUnit::down, &BuildUnit::up},
    {&GridPositionExtensions::forward, &BuildUnit::forward, &BuildUnit::back},
    {&GridPositionExtensions::back, &BuildUnit::back, &BuildUnit::forward},
};

void EraseUnit(std::vector<engine::Ref<BuildUnit>>& list, const BuildUnit& unit) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const engine::Ref<BuildUnit>& r) { return r.get() == &unit; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

Station::~Station() {
    JoinRegistration();
}

float Station::Progress() const {
    if (units.empty()) return 1.0f;
    return static_cast<float>(DoneCount()) / static_cast<float>(Count());
}

void Station::Awake() {
    SetBlocksRootVisible(false);
    StartSequence(InitProcess());
}

void Station::OnDestroy() {
    JoinRegistration();
}

void Station::JoinRegistration() {
    if (registerThread_.joinable()) registerThread_.join();
}

void Station::SetBlocksRootVisible(bool visible) {
    engine::SceneObject& root = sceneObject();
    if (root.childCount() > 0) root.child(0)->SetActive(visible);
}

engine::Sequence Station::InitProcess() {
    const bool background = !GameState::Of(world()).stationRegistersAtOnce;
    engine::SceneObject& root = sceneObject();

    std::vector<engine::MeshRenderer*> found;
    root.GetComponentsInChildren(found, /*includeInactive=*/true);

    std::vector<SortedBlock> sorted;
    sorted.reserve(found.size());
    RootPositions positions(root);
    size_t leftOut = 0;
    std::string firstLeftOut;
    for (size_t i = 0; i < found.size(); ++i) {
        engine::SceneObject& object = found[i]->sceneObject();
        const glm::vec3 key = positions.Of(object);
        if (!IsGridSafe(key) || !IsGridSafe(object.transform().localPosition())) {
            // A block with no cell cannot be ordered or covered: keep it out of the station.
            if (leftOut++ == 0) firstLeftOut = object.path();
            object.SetActive(false);
            continue;
        }
        sorted.push_back({key, static_cast<uint32_t>(i)});
    }
    if (leftOut > 0)
        engine::log::Error("Station '{}': {} block(s) with a non-finite position left out (first: '{}')",
                           root.name(), leftOut, firstLeftOut);

    std::sort(sorted.begin(), sorted.end(),
              [](const SortedBlock& a, const SortedBlock& b) { return HandOutBefore(a.key, b.key); });
    // Held from here on: the creation may be spread over frames, and a block may go meanwhile.
    std::vector<engine::Ref<engine::MeshRenderer>> handOut;
    handOut.reserve(sorted.size());
    for (const SortedBlock& block : sorted) handOut.emplace_back(found[block.found]);
    sorted = {};
    found = {};

    units.clear();
    units.reserve(handOut.size());
    registerPositions_.clear();
    registerPositions_.reserve(handOut.size());
    for (size_t i = 0; i < handOut.size(); ++i) {
        if (background && i % kBlocksPerFrame == 0) co_await engine::NextFrame{};
        engine::MeshRenderer* renderer = handOut[i].get();
        if (!renderer) continue;  // destroyed while the creation was spread over frames
        engine::SceneObject& object = renderer->sceneObject();
        BuildUnit* unit = object.GetComponent<BuildUnit>();
        if (!unit) unit = &object.AddComponent<BuildUnit>();
        unit->pos = RoundToGrid(object.transform().localPosition() + glm::vec3(0.0f, -0.5f, 0.0f));
        const engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
        unit->isCube = filter && filter->meshName == kCubeMesh;
        unit->renderer = renderer;
        units.emplace_back(unit);
        registerPositions_.push_back(unit->pos);
        unit->SetVisible(false);
    }

    if (!background) {
        RegisterBlocks();
        LazyInit();
        co_return;
    }
    if (world().resources().deterministic) {
        // A deterministic world (headless runs, tests) finishes the registration exactly one
        // frame after it started, as it finishes background loads, and would wait for a worker
        // thread then: the main thread registers now and shows it done at that frame, with no
        // thread to start and wait for.
        RegisterCells();
        co_await engine::NextFrame{};
        isDoneRegister_.store(true, std::memory_order_release);
        LazyInit();
        co_return;
    }

    bool threaded = true;
    try {
        registerThread_ = std::thread([this] { RegisterBlocks(); });
    } catch (const std::system_error& e) {
        engine::log::Warn("Station '{}': no worker thread ({}); registering on the main thread", root.name(),
                          e.what());
        threaded = false;
        RegisterBlocks();
    }
    if (threaded) {
        // The poll only looks: the station is initialised in the first frame after the thread is done.
        auto registered = [this] { return IsDoneRegister(); };
        co_await engine::WaitUntil{registered};
    }
    LazyInit();
}

void Station::RegisterBlocks() {
    RegisterCells();
    isDoneRegister_.store(true, std::memory_order_release);
}

void Station::RegisterCells() {
    // Runs on the worker thread in background mode: no engine calls, no blocks, no handles;
    // only the cells copied before the thread started.
    std::unordered_map<GridPosition, uint32_t> cells;
    cells.reserve(registerPositions_.size());
    int32_t lowestZ = 100;
    int32_t widest = 0;
    BoxBuilder box;
    for (size_t i = 0; i < registerPositions_.size(); ++i) {
        const GridPosition& p = registerPositions_[i];
        lowestZ = std::min(lowestZ, p.z);
        widest = std::max(widest, std::abs(p.x));
        box.Add(glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)));
        cells[p] = static_cast<uint32_t>(i);
    }
    dict = std::move(cells);
    minZ = lowestZ;
    width = widest;
    bounds = box.box;
}

void Station::LazyInit() {
    // The column rectangle is laid now, while every block stands where it will be built (so its
    // memory is taken here, not in the middle of the build), and again when the first block
    // finishes: the station manager places the station only after it is initialised.
    const engine::Transform& root = transform();
    hasSite_ = false;
    for (const auto& ref : units) {
        const BuildUnit* u = ref.get();
        if (!u) continue;
        const glm::vec3 p = root.InverseTransformPoint(u->transform().position());
        siteMin_ = hasSite_ ? glm::min(siteMin_, p) : p;
        siteMax_ = hasSite_ ? glm::max(siteMax_, p) : p;
        hasSite_ = true;
    }
    topDict.Clear();
    PlaceColumns();
    unready.assign(units.begin(), units.end());
    for (const auto& ref : units)
        if (BuildUnit* u = ref.get()) u->list = BuildUnitList::Unready;
    // Every list can hold every block: moving blocks between them never allocates, and neither
    // does the renderers' registry as the finished blocks show one by one.
    engine::RenderRegistry::Of(world()).meshRenderers.Reserve(units.size());
    ready.clear();
    ready.reserve(units.size());
    doing.clear();
    doing.reserve(units.size());
    done.clear();
    done.reserve(units.size());
    initialised_ = true;
    SetBlocksRootVisible(true);
}

bool Station::TryGetUnreadyUnit(BuildUnit*& unit) {
    unit = nullptr;
    while (!unready.empty()) {
        engine::Ref<BuildUnit> next = std::move(unready.front());
        unready.pop_front();
        BuildUnit* u = next.get();
        if (!u) continue;  // removed from the scene by someone else before its turn
        u->list = BuildUnitList::Ready;
        ready.push_back(std::move(next));
        unit = u;
        return true;
    }
    return false;
}

void Station::TakeFromList(BuildUnit& unit) {
    switch (unit.list) {
        case BuildUnitList::Ready:
            EraseUnit(ready, unit);
            break;
        case BuildUnitList::Doing:
            EraseUnit(doing, unit);
            break;
        case BuildUnitList::Unready: {
            auto it = std::find_if(unready.begin(), unready.end(),
                                   [&](const engine::Ref<BuildUnit>& r) { return r.get() == &unit; });
            if (it != unready.end()) unready.erase(it);
            break;
        }
        case BuildUnitList::None:
        case BuildUnitList::Done:
            break;
    }
    unit.list = BuildUnitList::None;
}

void Station::StartBuildingUnit(BuildUnit& unit) {
    // Started or finished already: a second start must not list the block twice.
    if (unit.list == BuildUnitList::Doing || unit.list == BuildUnitList::Done) return;
    TakeFromList(unit);
    unit.list = BuildUnitList::Doing;
    doing.emplace_back(&unit);
}

void Station::DoneBuildingUnit(BuildUnit& unit) {
    if (unit.list == BuildUnitList::Done) {
        engine::log::Warn("Station '{}': block '{}' reported finished twice; the second report is ignored",
                          sceneObject().name(), unit.sceneObject().name());
        return;
    }
    unit.done = true;
    TakeFromList(unit);
    unit.list = BuildUnitList::Done;
    done.emplace_back(&unit);

    CacheY(unit);
    // A finished block stays put: the renderer merges it with the other static geometry.
    if (unit.renderer) unit.renderer->isStatic = true;

    // Only the block the grid holds for its cell covers faces; the earlier of two blocks
    // authored in one cell stays out of it.
    if (unit.isCube && BlockAt(unit.pos) == &unit) {
        for (const Side& side : kSides) {
            BuildUnit* neighbour = BlockAt(side.step(unit.pos));
            if (!neighbour) continue;
            if (neighbour->done) unit.*side.flag = true;
            neighbour->*side.opposite = true;
            HideIfCan(*neighbour);
        }
    }
    HideIfCan(unit);
}

void Station::PlaceColumns() {
    if (!hasSite_ || !topDict.empty()) return;
    const engine::Transform& root = transform();
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? siteMax_.x : siteMin_.x, (corner & 2) ? siteMax_.y : siteMin_.y,
                              (corner & 4) ? siteMax_.z : siteMin_.z);
        const glm::vec3 p = root.TransformPoint(local);
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    if (!IsGridSafe(lo) || !IsGridSafe(hi)) return;
    // One column of margin on every side: rounding a corner that sits on a half unit may land
    // either way.
    topDict.Cover(RoundToEven(lo.x) - 1, RoundToEven(lo.z) - 1, RoundToEven(hi.x) + 1, RoundToEven(hi.z) + 1);
}

void Station::CacheY(const BuildUnit& unit) {
    const glm::vec3 p = unit.sceneObject().transform().position();
    if (!IsGridSafe(p)) return;
    if (topDict.empty()) PlaceColumns();
    topDict.Raise(GridColumn{RoundToEven(p.x), RoundToEven(p.z)}, RoundToEven(p.y + 0.5f));
}

void Station::HideIfCan(BuildUnit& unit) {
    // The face below is not needed: nothing looks at a block from underneath.
    if (!unit.done || !unit.left || !unit.right || !unit.up || !unit.forward || !unit.back) return;
    if (BlockAt(unit.pos) == &unit) dict.erase(unit.pos);
    engine::Destroy(&unit.sceneObject());
}

BuildUnit* Station::BlockAt(const GridPosition& cell) const {
    auto it = dict.find(cell);
    return it == dict.end() ? nullptr : units[it->second].get();
}

void Station::PrintBounds() const {
    engine::log::Info("width={}", width);
}

void Station::DebugBound() const {
    std::vector<engine::MeshRenderer*> found;
    sceneObject().GetComponentsInChildren(found, /*includeInactive=*/true);
    BoxBuilder box;
    for (engine::MeshRenderer* r : found) box.Add(r->sceneObject().transform().position());
    engine::log::Info("bounds={}", FormatBounds(box.box));
}

}  // namespace Tollerby::Systems
