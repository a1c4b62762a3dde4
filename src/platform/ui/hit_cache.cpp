#include "platform/ui/hit_cache.hpp"

#include <algorithm>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

Graphic* HitIn(SceneObject& o, glm::vec2 p) {
    if (!o.activeInHierarchy()) return nullptr;
    bool mask = false;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && !g->blocksRaycasts) return nullptr;
        if (ComponentCast<RectMask>(c.get())) mask = true;
    }
    // Later children draw on top, so they are asked first.
    bool childrenVisible = true;
    if (mask)
        if (const RectTransform* rt = o.GetComponent<RectTransform>())
            childrenVisible = rt->ContainsScreenPoint(p);
    if (childrenVisible)
        for (size_t i = o.childCount(); i-- > 0;)
            if (Graphic* g = HitIn(*o.child(i), p)) return g;
    const auto& comps = o.components();
    for (size_t i = comps.size(); i-- > 0;) {
        auto* g = ComponentCast<Graphic>(comps[i].get());
        if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        if (const RectTransform* rt = g->rectTransform(); rt && rt->ContainsScreenPoint(p)) return g;
    }
    return nullptr;
}

bool CatchesPointers::operator()(const Graphic& g) const {
    return g.raycastTarget();
}

// Inline: the usual frame looks at every watched value with it.
inline uint64_t HitCache::Current(const Watch& w) {
    switch (w.kind) {
        case Watch::Kind::Pose:
            return static_cast<const Transform*>(w.target)->version();
        case Watch::Kind::Rect:
            return static_cast<const RectTransform*>(w.target)->version();
        case Watch::Kind::Group: {
            const auto* g = static_cast<const CanvasGroup*>(w.target);
            return uint64_t(g->isActiveAndEnabled()) | uint64_t(g->blocksRaycasts) << 1;
        }
        case Watch::Kind::Mask:
            return static_cast<const RectMask*>(w.target)->isActiveAndEnabled();
        case Watch::Kind::Catcher: {
            const auto* g = static_cast<const Graphic*>(w.target);
            return uint64_t(g->isActiveAndEnabled()) | uint64_t(g->raycastTarget()) << 1;
        }
        case Watch::Kind::Stamp:
            return static_cast<const SceneObject*>(w.target)->subtreeChangedAt();
    }
    return 0;
}

bool HitCache::Contains(const std::vector<Watch>& list, size_t shape, glm::vec2 p) {
    const uint32_t at = list[shape].rectAt;
    if (at == kNoRect) return false;
    const Watch& rect = list[at];
    return static_cast<const RectTransform*>(rect.target)->ContainsScreenPoint(p, rect.rect);
}

void HitCache::AddObject(const SceneObject& o, size_t depth, std::vector<Watch>& out, size_t& shapes) {
    auto add = [&out, depth](Watch::Kind kind, const void* target) -> Watch& {
        Watch& w = out.emplace_back();
        w.kind = kind;
        w.depth = uint32_t(depth);
        w.target = target;
        w.seen = Current(w);
        return w;
    };
    Watch& pose = add(Watch::Kind::Pose, &o.transform());
    pose.object = &o;
    pose.stamp = o.subtreeChangedAt();
    uint32_t rectAt = kNoRect;
    if (const auto* rect = o.GetComponent<RectTransform>()) {
        rectAt = uint32_t(out.size());
        add(Watch::Kind::Rect, rect);
    }
    bool holds = false;
    for (const auto& c : o.components()) {
        if (const auto* group = ComponentCast<CanvasGroup>(c.get())) add(Watch::Kind::Group, group);
        const void* shape = nullptr;
        Watch::Kind kind = Watch::Kind::Mask;
        if (const auto* mask = ComponentCast<RectMask>(c.get())) shape = mask;
        if (const auto* catcher = ComponentCast<Graphic>(c.get()); catcher && catcher->raycastTarget()) {
            shape = catcher;
            kind = Watch::Kind::Catcher;
            holds = true;
        }
        if (!shape) continue;
        Watch& w = add(kind, shape);
        w.shape = uint32_t(shapes++);
        w.rectAt = rectAt;
    }
    // Its address and stamp name it: an answer naming its graphic stays safe to hand out.
    if (holds) add(Watch::Kind::Stamp, &o);
}

void HitCache::PlaceRects(std::vector<Watch>& list) {
    // rect() would walk up to the root for each; handed down, each level is worked out once.
    for (size_t i = 0; i < list.size(); ++i) {
        Watch& w = list[i];
        if (w.kind == Watch::Kind::Pose) {
            rectOf_.resize(w.depth);
            rectOf_.push_back(kNoRect);
        } else if (w.kind == Watch::Kind::Rect) {
            const auto* rt = static_cast<const RectTransform*>(w.target);
            const uint32_t parent = w.depth > 0 ? rectOf_[w.depth - 1] : kNoRect;
            // Without a rectangle above it (or at the root) it asks for itself: a short walk.
            w.rect = parent != kNoRect ? rt->RectIn(list[parent].rect.size()) : rt->rect();
            rectOf_[w.depth] = uint32_t(i);
        }
    }
}

// The catchers come depth-first, an object's own before its children's, so each catcher's line
// of objects from the root shares its start with the one before it, an object holding one is met
// first as its holder, and each object is listed once, in depth-first order, followed by
// everything under it.
size_t HitCache::Gather(const SceneObject& root, std::vector<Watch>& out) {
    ++gathers_;
    out.clear();
    listed_.clear();
    holderAt_.clear();
    chain_.clear();
    poseAt_.clear();
    size_t shapes = 0;
    for (Graphic* g : catchers_.Active(root)) {
        path_.clear();
        for (const SceneObject* o = &g->sceneObject(); o; o = o->parent()) {
            path_.push_back(o);
            if (o == &root) break;
        }
        std::reverse(path_.begin(), path_.end());
        size_t common = 0;
        while (common < chain_.size() && common < path_.size() && chain_[common] == path_[common]) ++common;
        // The objects of the line before that are left here: their parts of the list end.
        for (size_t d = common; d < poseAt_.size(); ++d) out[poseAt_[d]].after = uint32_t(out.size());
        chain_.resize(common);
        poseAt_.resize(common);
        for (size_t i = common; i < path_.size(); ++i) {
            chain_.push_back(path_[i]);
            poseAt_.push_back(uint32_t(out.size()));
            AddObject(*path_[i], i, out, shapes);
            out[poseAt_.back()].up = i > 0 ? poseAt_[i - 1] : kNoRect;
        }
        listed_.push_back(g);
        holderAt_.push_back(poseAt_.back());
    }
    for (uint32_t at : poseAt_) out[at].after = uint32_t(out.size());
    PlaceRects(out);
    return shapes;
}

bool HitCache::SameComponents(size_t at, size_t end, size_t& shapes) {
    const Watch& pose = watched_[at];
    if (pose.stamp == pose.object->subtreeChangedAt()) return true;
    own_.clear();
    AddObject(*pose.object, pose.depth, own_, shapes);
    return own_.size() == end - at && std::equal(own_.begin(), own_.end(), watched_.begin() + at, SameShape);
}

bool HitCache::StillInPlace() {
    // Nothing that catches came, went or moved anywhere (an object bringing one along would have
    // moved while active, or had it switched on): the list can have changed only where an object
    // of it was stamped, by a component coming or going there, or its children being reordered or
    // leaving. An object that kept its stamp had nothing change below it either, so its part of
    // the list is passed over whole (the stamps of the objects in it were all taken in the same
    // look as its own); every object looked at is known to be alive: the root, or a child found
    // among its parent's children. A catcher that came switched off is not listed, and cannot be
    // hit; it is counted once it is switched on.
    size_t shapes = 0;
    for (size_t at = 0; at < watched_.size();) {
        Watch& pose = watched_[at];
        const SceneObject& o = *pose.object;
        if (pose.stamp == o.subtreeChangedAt()) {
            at = pose.after;
            continue;
        }
        size_t end = at + 1;
        while (end < watched_.size() && watched_[end].kind != Watch::Kind::Pose) ++end;
        if (!SameComponents(at, end, shapes)) return false;
        size_t next = end;  // the first listed child, if any
        for (size_t i = 0; i < o.childCount() && next < pose.after; ++i)
            if (o.child(i) == watched_[next].object) next = watched_[next].after;
        if (next != pose.after) return false;
        pose.stamp = o.subtreeChangedAt();
        at = end;
    }
    return true;
}

bool HitCache::SameList(const SceneObject& root, bool counted) {
    if (counted && StillInPlace()) return true;
    // The catchers and the parents of the objects above them decide which objects the list holds
    // and in what order: with the same catchers, each line from a catcher's holder up to the root
    // followed through the objects it ran through last time, the list holds the same objects.
    const std::vector<Graphic*>& catchers = catchers_.Active(root);
    if (catchers != listed_) return false;
    ++checks_;
    for (size_t k = 0; k < catchers.size(); ++k) {
        // Only live objects are followed (a catcher's holder and its parents); a listed object is
        // only compared with them until it is found in place.
        const SceneObject* o = &catchers[k]->sceneObject();
        for (uint32_t at = holderAt_[k];;) {
            Watch& pose = watched_[at];
            if (pose.object != o) return false;
            if (pose.checked == checks_) break;  // the rest of the line was followed already
            pose.checked = checks_;
            if (pose.up == kNoRect) break;
            o = o->parent();
            at = pose.up;
        }
    }
    // Every listed object is where it was; an object whose stamp stayed has the same components.
    size_t shapes = 0;
    for (size_t at = 0; at < watched_.size();) {
        size_t end = at + 1;
        while (end < watched_.size() && watched_[end].kind != Watch::Kind::Pose) ++end;
        if (!SameComponents(at, end, shapes)) return false;
        watched_[at].stamp = watched_[at].object->subtreeChangedAt();
        at = end;
    }
    return true;
}

void HitCache::Compare() {
    for (size_t i : changed_)
        if (watched_[i].kind != Watch::Kind::Pose && watched_[i].kind != Watch::Kind::Rect) {
            DropAnswers();
            return;
        }
    recheck_.clear();
    size_t looked = 0;
    for (size_t i : changed_) {
        if (i < looked) continue;
        // Everything up to the next object no deeper than this one lies under it, and is
        // looked at once however much of it moved too.
        const uint32_t depth = watched_[i].depth;
        size_t k = i;
        for (; k < watched_.size(); ++k) {
            if (k > i && watched_[k].kind == Watch::Kind::Pose && watched_[k].depth <= depth) break;
            if (watched_[k].kind == Watch::Kind::Mask || watched_[k].kind == Watch::Kind::Catcher)
                recheck_.push_back(k);
        }
        looked = k;
    }
    if (recheck_.empty()) return;
    size_t kept = 0;
    for (size_t a = 0; a < answerCount_; ++a) {
        Answer& answer = answers_[a];
        const bool same = std::all_of(recheck_.begin(), recheck_.end(), [&](size_t k) {
            return Contains(watched_, k, answer.point) == bool(answer.inside[watched_[k].shape]);
        });
        if (!same) continue;
        if (kept != a) answers_[kept] = std::move(answer);
        ++kept;
    }
    answerCount_ = kept;
    nextAnswer_ = kept % answers_.size();
}

Graphic* HitCache::Hit(SceneObject& root, glm::vec2 p) {
    const World& world = root.world();
    const Screen& screen = world.services().screen();
    const uint64_t switches = world.services().catcherSwitches();
    const uint64_t arrivals = world.quietArrivals();
    const bool counted = switches == seenSwitches_ && arrivals == seenArrivals_;
    const bool same =
        valid_ && root_ == &root && screenWidth_ == screen.width() && screenHeight_ == screen.height();
    if (!same) {
        DropAnswers();
        shapeCount_ = Gather(root, watched_);
    } else if ((rootStamp_ != root.subtreeChangedAt() || !counted) && !SameList(root, counted)) {
        // Something came, went or switched on or off above a catcher: the answers may stand if
        // what could be hit and everything above it came out the same.
        const size_t shapes = Gather(root, gathered_);
        const bool shaped = gathered_.size() == watched_.size() &&
                            std::equal(gathered_.begin(), gathered_.end(), watched_.begin(), SameShape);
        if (shaped) {
            changed_.clear();
            for (size_t i = 0; i < watched_.size(); ++i)
                if (gathered_[i].seen != watched_[i].seen) changed_.push_back(i);
            watched_.swap(gathered_);
            Compare();
        } else {
            watched_.swap(gathered_);
            DropAnswers();
        }
        shapeCount_ = shapes;
    } else {
        // The usual frame, or one where what came and went left the list as it was: a look at
        // each watched value.
        changed_.clear();
        bool resized = false;
        // Walked by pointer: the list does not change under the loop, and its length need not be
        // read again after each entry that changed.
        Watch* const first = watched_.data();
        Watch* const last = first + watched_.size();
        for (Watch* w = first; w != last; ++w) {
            const uint64_t now = Current(*w);
            if (now == w->seen) continue;
            w->seen = now;
            changed_.push_back(size_t(w - first));
            resized = resized || w->kind == Watch::Kind::Rect;
        }
        if (resized) PlaceRects(watched_);
        if (!changed_.empty()) Compare();
    }
    root_ = &root;
    rootStamp_ = root.subtreeChangedAt();
    seenSwitches_ = switches;
    seenArrivals_ = arrivals;
    screenWidth_ = screen.width();
    screenHeight_ = screen.height();
    valid_ = true;

    for (size_t i = 0; i < answerCount_; ++i)
        if (answers_[i].point == p) return answers_[i].hit;
    ++walks_;
    Answer& answer = answers_[nextAnswer_];
    answer.point = p;
    answer.hit = HitIn(root, p);
    answer.inside.assign(shapeCount_, 0);
    for (size_t k = 0; k < watched_.size(); ++k)
        if (watched_[k].kind == Watch::Kind::Mask || watched_[k].kind == Watch::Kind::Catcher)
            answer.inside[watched_[k].shape] = Contains(watched_, k, p);
    nextAnswer_ = (nextAnswer_ + 1) % answers_.size();
    answerCount_ = std::min(answerCount_ + 1, answers_.size());
    return answer.hit;
}

}  // namespace engine::ui
