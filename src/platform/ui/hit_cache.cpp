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

uint64_t HitCache::Current(const Watch& w) {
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

bool HitCache::Contains(const Watch& shape, glm::vec2 p) {
    const RectTransform* rt = nullptr;
    if (shape.kind == Watch::Kind::Catcher)
        rt = static_cast<const Graphic*>(shape.target)->rectTransform();
    else
        rt = static_cast<const RectMask*>(shape.target)->sceneObject().GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(p);
}

size_t HitCache::Gather(const SceneObject& root, std::vector<Watch>& out) {
    out.clear();
    chain_.clear();
    size_t shapes = 0;
    auto add = [&out, &shapes](Watch::Kind kind, size_t depth, const void* target) {
        Watch w{kind, uint32_t(depth), target, 0, 0};
        w.seen = Current(w);
        if (kind == Watch::Kind::Mask || kind == Watch::Kind::Catcher) w.shape = uint32_t(shapes++);
        out.push_back(w);
    };
    // The graphics come depth-first, an object's own before its children's, so each catching
    // graphic's line of objects from the root shares its start with the one before it, an
    // object holding one is met first as its holder, and the list lists each object once, in
    // depth-first order, followed by everything under it.
    for (const Graphic* g : graphics_.Active(root)) {
        if (!g->raycastTarget()) continue;
        path_.clear();
        for (const SceneObject* o = &g->sceneObject(); o; o = o->parent()) {
            path_.push_back(o);
            if (o == &root) break;
        }
        std::reverse(path_.begin(), path_.end());
        size_t common = 0;
        while (common < chain_.size() && common < path_.size() && chain_[common] == path_[common]) ++common;
        chain_.resize(common);
        for (size_t i = common; i < path_.size(); ++i) {
            const SceneObject* o = path_[i];
            chain_.push_back(o);
            add(Watch::Kind::Pose, i, &o->transform());
            if (const auto* rect = o->GetComponent<RectTransform>()) add(Watch::Kind::Rect, i, rect);
            bool holds = false;
            for (const auto& c : o->components()) {
                if (const auto* group = ComponentCast<CanvasGroup>(c.get()))
                    add(Watch::Kind::Group, i, group);
                if (const auto* mask = ComponentCast<RectMask>(c.get())) add(Watch::Kind::Mask, i, mask);
                if (const auto* catcher = ComponentCast<Graphic>(c.get());
                    catcher && catcher->raycastTarget()) {
                    add(Watch::Kind::Catcher, i, catcher);
                    holds = true;
                }
            }
            // Its address and stamp name it: an answer naming its graphic stays safe to hand out.
            if (holds) add(Watch::Kind::Stamp, i, o);
        }
    }
    return shapes;
}

void HitCache::Compare(const std::vector<Watch>& now) {
    recheck_.clear();
    for (size_t i = 0; i < watched_.size(); ++i)
        if (now[i].seen != watched_[i].seen && watched_[i].kind != Watch::Kind::Pose &&
            watched_[i].kind != Watch::Kind::Rect) {
            answerCount_ = nextAnswer_ = 0;
            return;
        }
    for (size_t i = 0; i < watched_.size(); ++i) {
        if (now[i].seen == watched_[i].seen) continue;
        // Everything up to the next object no deeper than this one lies under it, and is
        // looked at once however much of it moved too.
        const uint32_t depth = watched_[i].depth;
        size_t k = i;
        for (; k < watched_.size(); ++k) {
            if (k > i && watched_[k].kind == Watch::Kind::Pose && watched_[k].depth <= depth) break;
            if (watched_[k].kind == Watch::Kind::Mask || watched_[k].kind == Watch::Kind::Catcher)
                recheck_.push_back(k);
        }
        i = k - 1;
    }
    if (recheck_.empty()) return;
    size_t kept = 0;
    for (size_t a = 0; a < answerCount_; ++a) {
        Answer& answer = answers_[a];
        const bool same = std::all_of(recheck_.begin(), recheck_.end(), [&](size_t k) {
            return Contains(now[k], answer.point) == bool(answer.inside[now[k].shape]);
        });
        if (!same) continue;
        if (kept != a) answers_[kept] = std::move(answer);
        ++kept;
    }
    answerCount_ = kept;
    nextAnswer_ = kept % answers_.size();
}

Graphic* HitCache::Hit(SceneObject& root, glm::vec2 p) {
    const Screen& screen = root.world().services().screen();
    const bool same =
        valid_ && root_ == &root && screenWidth_ == screen.width() && screenHeight_ == screen.height();
    if (!same) {
        answerCount_ = nextAnswer_ = 0;
        shapeCount_ = Gather(root, watched_);
    } else if (rootStamp_ != root.subtreeChangedAt()) {
        // Something came, went or switched on or off: the answers may stand if what could be hit
        // and everything above it came out the same.
        const size_t shapes = Gather(root, gathered_);
        const bool shaped = gathered_.size() == watched_.size() &&
                            std::equal(gathered_.begin(), gathered_.end(), watched_.begin(), SameShape);
        if (shaped)
            Compare(gathered_);
        else
            answerCount_ = nextAnswer_ = 0;
        watched_.swap(gathered_);
        shapeCount_ = shapes;
    } else {
        // The usual frame: nothing came or went; a look at each watched value.
        const auto changed = std::find_if(watched_.begin(), watched_.end(),
                                          [](const Watch& w) { return Current(w) != w.seen; });
        if (changed != watched_.end()) {
            gathered_ = watched_;
            for (auto w = gathered_.begin() + (changed - watched_.begin()); w != gathered_.end(); ++w)
                w->seen = Current(*w);
            Compare(gathered_);
            watched_.swap(gathered_);
        }
    }
    root_ = &root;
    rootStamp_ = root.subtreeChangedAt();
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
    for (const Watch& w : watched_)
        if (w.kind == Watch::Kind::Mask || w.kind == Watch::Kind::Catcher)
            answer.inside[w.shape] = Contains(w, p);
    nextAnswer_ = (nextAnswer_ + 1) % answers_.size();
    answerCount_ = std::min(answerCount_ + 1, answers_.size());
    return answer.hit;
}

}  // namespace engine::ui
