#pragma once
// What a pointer hits in one canvas's tree, remembered while nothing that could change the
// answer has changed, so a pointer resting over a busy HUD costs a look at what it could hit
// instead of a walk over every rectangle.
//
// Only the graphics that catch pointers (raycastTarget) and the objects above them can change
// an answer: a branch with none of them is never hit, whatever moves or comes and goes in it (a
// coin flying through the HUD). The cache watches, for each of those objects, its transform's
// and rectangle's versions, its canvas groups, masks and catching graphics (each switched on
// or off, blocking or not) and, for the objects holding a catching graphic, their change stamp;
// when the tree changes it gathers that list again, and keeps its answers if the list comes
// out the same. A graphic that starts or stops catching pointers tells its canvas
// (Graphic::SetRaycastTarget).

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/components_under.hpp"

namespace engine::ui {

class Graphic;

// The topmost raycast-target graphic under a screen point in the tree of `root`, or null: later
// children are asked first, a canvas group that does not block raycasts hides its subtree, a
// mask hides its children outside its rectangle.
Graphic* HitIn(SceneObject& root, glm::vec2 p);

class HitCache {
public:
    // The same answer as HitIn(root, p), for the root of one canvas.
    Graphic* Hit(SceneObject& root, glm::vec2 p);
    // Drops every answer (a graphic started or stopped catching pointers).
    void Forget() { valid_ = false; }

    // How many answers were worked out by a walk; for tests and profiles.
    uint64_t walks() const { return walks_; }

private:
    struct Watch {
        enum class Kind : uint8_t { Pose, Rect, Group, Mask, Catcher, Stamp } kind;
        // Of the object the entry belongs to, below the root (0); a Pose entry starts each object.
        uint32_t depth;
        const void* target;
        uint64_t seen;
        // For masks and catchers: their place among the shapes an answer remembers.
        uint32_t shape;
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
    static bool Contains(const Watch& shape, glm::vec2 p);
    // Gathers the watch list of `root` as it is now into `out`; returns how many shapes it has.
    size_t Gather(const SceneObject& root, std::vector<Watch>& out);
    // Compares the values seen in `now` (the same list, or one gathered again) with watched_:
    // a switch that changed drops every answer; a move drops the answers for which a mask or
    // catcher at or below the moved object now holds the point or no longer does.
    void Compare(const std::vector<Watch>& now);

    ComponentsUnder<Graphic> graphics_;
    std::vector<Watch> watched_, gathered_;
    std::vector<const SceneObject*> chain_, path_;
    std::vector<size_t> recheck_;  // the masks and catchers to look at again, in list order
    size_t shapeCount_ = 0;
    const SceneObject* root_ = nullptr;
    uint64_t rootStamp_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool valid_ = false;
    // A few points, since the pointer and a script's probes alternate within a frame.
    std::array<Answer, 4> answers_{};
    size_t answerCount_ = 0, nextAnswer_ = 0;
    uint64_t walks_ = 0;
};

}  // namespace engine::ui
