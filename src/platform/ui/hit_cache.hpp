#pragma once
// What a pointer hits in one canvas's tree, remembered while nothing that could change the
// answer has changed, so a pointer resting over a busy HUD costs a look at what it could hit
// instead of a walk over every rectangle.
//
// Only the graphics that catch pointers (raycastTarget) and the objects above them can change
// an answer: a branch with none of them is never hit, whatever moves or comes and goes in it (a
// coin flying through the HUD). The cache watches, for each of those objects, its transform's
// and rectangle's versions, its canvas groups, masks and catching graphics (each switched on
// or off, blocking or not) and, for the objects holding a catching graphic, their change stamp.
// When the tree changes while no catcher was switched on or off and nothing active moved between
// parents anywhere (EngineServices::catcherSwitches, World::quietArrivals), nothing catching can
// have come: it looks only at the watched objects whose stamp moved, at their components and
// children. Otherwise it finds the catchers again (walking only the branches that changed),
// follows the objects above them, and looks at the components only of those whose own stamp
// moved; it keeps its answers if the list comes out the same. A graphic that starts or stops
// catching pointers tells its canvas (Graphic::SetRaycastTarget). The rectangles of the list
// are worked out once down the list, each from its parent's, when one of them was set.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/components_under.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

class Graphic;

// The topmost raycast-target graphic under a screen point in the tree of `root`, or null: later
// children are asked first, a canvas group that does not block raycasts hides its subtree, a
// mask hides its children outside its rectangle.
Graphic* HitIn(SceneObject& root, glm::vec2 p);

// Admits the graphics that catch pointers; a graphic that starts or stops tells its canvas, which
// forgets what it gathered (HitCache::Forget).
struct CatchesPointers {
    bool operator()(const Graphic& g) const;
};

class HitCache {
public:
    // The same answer as HitIn(root, p), for the root of one canvas.
    Graphic* Hit(SceneObject& root, glm::vec2 p);
    // Drops every answer and what it gathered (a graphic started or stopped catching pointers).
    void Forget() {
        valid_ = false;
        catchers_.Forget();
    }

    // How many answers were worked out by a walk; for tests and profiles.
    uint64_t walks() const { return walks_; }
    // How many times the watch list was gathered again from scratch, each of its objects looked
    // at, after something came or went under the root; for tests and profiles.
    uint64_t gathers() const { return gathers_; }

private:
    static constexpr uint32_t kNoRect = UINT32_MAX;
    struct Watch {
        enum class Kind : uint8_t { Pose, Rect, Group, Mask, Catcher, Stamp } kind;
        // Of the object the entry belongs to, below the root (0); a Pose entry starts each object.
        uint32_t depth;
        const void* target;
        uint64_t seen;
        // For masks and catchers: their place among the shapes an answer remembers, and the
        // entry of their object's rectangle (kNoRect: it has none, and holds no point).
        uint32_t shape = 0;
        uint32_t rectAt = kNoRect;
        // For a Pose entry: its object, and that object's change stamp when its components were
        // last looked at. For a Rect entry: the rectangle, worked out down the list from the
        // root's (see PlaceRects).
        const SceneObject* object = nullptr;
        uint64_t stamp = 0;
        Rect rect;
        // For a Pose entry: the Pose entry of its parent (kNoRect at the root), the entry just
        // past everything under it, and the last check of the list that found it in place (see
        // SameList).
        uint32_t up = kNoRect;
        uint32_t after = 0;
        uint64_t checked = 0;
    };
    struct Answer {
        glm::vec2 point;
        Graphic* hit;
        // Whether each mask's and catcher's rectangle held the point when it was worked out.
        std::vector<uint8_t> inside;
    };

    static uint64_t Current(const Watch& w);
    static bool SameShape(const Watch& a, const Watch& b) {
        return a.kind == b.kind && a.depth == b.depth && a.target == b.target;
    }
    static bool Contains(const std::vector<Watch>& list, size_t shape, glm::vec2 p);
    // Appends the entries of one object of the list (its pose, rectangle, groups, masks and
    // catchers, and its stamp when it holds a catcher); `shapes` counts the masks and catchers.
    static void AddObject(const SceneObject& o, size_t depth, std::vector<Watch>& out, size_t& shapes);
    // Works out the rectangle of every Rect entry from its parent's, down the list.
    void PlaceRects(std::vector<Watch>& list);
    // Gathers the watch list of `root` as it is now into `out`, which becomes the watched list,
    // and notes its catchers and their holders' entries; returns how many shapes it has.
    size_t Gather(const SceneObject& root, std::vector<Watch>& out);
    // After something came or went under the root, or a catcher was switched or moved anywhere:
    // whether the watch list would come out the same, looking at the components only of the
    // objects whose stamp moved. `counted`: no catcher was switched and nothing active moved
    // between parents since the list was last known to be right.
    bool SameList(const SceneObject& root, bool counted);
    // With nothing switched or moved: whether every object of the list whose stamp moved holds the
    // same shapes as before and still has the children of the list, in the same order.
    bool StillInPlace();
    // Whether the object of the Pose entry `at` (its entries up to `end`) holds what the list says.
    bool SameComponents(size_t at, size_t end, size_t& shapes);
    // Looks at the entries of watched_ whose values changed (changed_, in list order): a switch
    // that changed drops every answer; a move drops the answers for which a mask or catcher at
    // or below the moved object now holds the point or no longer does.
    void Compare();
    void DropAnswers() { answerCount_ = nextAnswer_ = 0; }

    ComponentsUnder<Graphic, CatchesPointers> catchers_;
    std::vector<Watch> watched_, gathered_, own_;
    std::vector<size_t> changed_;  // the entries whose values changed, in list order
    std::vector<const SceneObject*> chain_, path_;
    std::vector<uint32_t> poseAt_;  // while gathering: the Pose entry at each depth of the line
    // The catchers the watched list was gathered from, in order, and each one's holder's entry.
    std::vector<Graphic*> listed_;
    std::vector<uint32_t> holderAt_;
    uint64_t checks_ = 0;           // how many times SameList followed the lines up from the catchers
    std::vector<uint32_t> rectOf_;  // while placing rectangles: the Rect entry at each depth
    std::vector<size_t> recheck_;   // the masks and catchers to look at again, in list order
    size_t shapeCount_ = 0;
    const SceneObject* root_ = nullptr;
    uint64_t rootStamp_ = 0;
    // EngineServices::catcherSwitches and World::quietArrivals when the list was last known right.
    uint64_t seenSwitches_ = 0, seenArrivals_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool valid_ = false;
    // A few points, since the pointer and a script's probes alternate within a frame.
    std::array<Answer, 4> answers_{};
    size_t answerCount_ = 0, nextAnswer_ = 0;
    uint64_t walks_ = 0, gathers_ = 0;
};

}  // namespace engine::ui
