#pragma once
// Random changes to a tree of scene objects, one at a time, for tests that check a list they keep
// against a full walk after each change: objects made (some with a marker), markers added (some
// of a kind of marker, some that do not count), objects switched off and on, reordered, moved
// elsewhere in the tree, and markers and objects destroyed (a frame runs, so that they go).

#include <cstdint>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace testing_support {

// `Marker` has a `counts` flag; `Special` is a kind of Marker.
template <class Marker, class Special>
class RandomTreeChanges {
public:
    RandomTreeChanges(engine::World& world, engine::SceneObject& root, uint32_t seed)
        : world_(world), root_(root), seed_(seed), objects_{&root} {}

    // A number below n, from the changes' own sequence.
    uint32_t Next(uint32_t n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) % n;
    }
    // Any object of the tree, the root included.
    engine::SceneObject& AnyObject() { return *objects_[Next(uint32_t(objects_.size()))]; }

    void Step() {
        engine::SceneObject* o = &AnyObject();
        switch (Next(8)) {
            case 0:
            case 1:
                objects_.push_back(&world_.CreateObject("child", o));
                if (Next(2)) objects_.back()->template AddComponent<Marker>();
                break;
            case 2:
                if (Next(3) == 0)
                    o->template AddComponent<Special>();
                else
                    o->template AddComponent<Marker>().counts = Next(2) != 0;
                break;
            case 3:
                if (o != &root_) o->SetActive(!o->activeSelf());
                break;
            case 4:
                if (o != &root_ && o->parent()) o->SetSiblingIndex(Next(uint32_t(o->parent()->childCount())));
                break;
            case 5: {
                engine::SceneObject& to = AnyObject();
                if (o != &root_ && &to != o && !to.IsChildOf(*o)) o->SetParent(&to);
                break;
            }
            case 6:
                if (Marker* m = o->template GetComponent<Marker>()) {
                    world_.Destroy(m);
                    world_.Frame(kDt);
                }
                break;
            case 7:
                if (o != &root_) {
                    world_.Destroy(o);
                    world_.Frame(kDt);
                    ListObjects();
                }
                break;
        }
    }

private:
    static constexpr double kDt = 1.0 / 60.0;

    // What is left of the tree once a branch is gone.
    void ListObjects() {
        objects_.clear();
        std::vector<engine::SceneObject*> stack{&root_};
        while (!stack.empty()) {
            engine::SceneObject* s = stack.back();
            stack.pop_back();
            objects_.push_back(s);
            for (size_t i = 0; i < s->childCount(); ++i) stack.push_back(s->child(i));
        }
    }

    engine::World& world_;
    engine::SceneObject& root_;
    uint32_t seed_;
    std::vector<engine::SceneObject*> objects_;
};

}  // namespace testing_support
