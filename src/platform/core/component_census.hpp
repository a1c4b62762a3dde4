#pragma once
// Every live component of one type, kept by the components themselves, for code that looks every
// frame for the few components of a rare type under a large and busy tree. A HUD whose coins come
// and go changes its tree many times a second, and walking it again after each change (even only
// its changed branches) costs far more than looking at the handful of components themselves.
//
// A type takes part by deriving from Census<itself>; it is counted from its construction to its
// destruction, attached or not, in whatever world. Under() then gives what
// root.GetComponentsInChildren<T>() would give, in the same depth-first order.
//
// Main thread only. Read it between hierarchy walks (from a frame hook or a tick), not from
// inside an activation or a destroy, where the flags of a subtree are not yet all set.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/scene_object.hpp"

namespace engine {

template <class T>
class Census {
public:
    // Every T made and not yet destroyed, in no particular order.
    static const std::vector<T*>& Members() { return List(); }

    // Into `out`, in place of what it held: the Ts on objects active in the hierarchy at or
    // under `root` that `admit` accepts, depth-first (an object's own before its children's, in
    // the order of its components). `admit` is asked of Ts on active objects, in no particular
    // order, before their place is looked at (it is usually the cheaper test, and the one that
    // turns most away), so it should only read.
    template <class Admit>
    static void Under(const SceneObject& root, Admit&& admit, std::vector<T*>& out) {
        out.clear();
        if (!root.activeInHierarchy()) return;
        for (T* member : List()) {
            const Component& c = *member;
            if (!c.isAttached()) continue;
            const SceneObject& object = c.sceneObject();
            if (!object.activeInHierarchy() || !admit(*member)) continue;
            if (&object == &root || object.IsChildOf(root)) out.push_back(member);
        }
        // Most looks find none or one; the order is worked out only when it matters.
        if (out.size() > 1) std::sort(out.begin(), out.end(), DepthFirst);
    }

    Census(const Census&) = delete;
    Census& operator=(const Census&) = delete;

protected:
    Census() { List().push_back(static_cast<T*>(this)); }
    ~Census() {
        std::vector<T*>& list = List();
        const auto it = std::find(list.begin(), list.end(), static_cast<T*>(this));
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }

private:
    // Never freed: a component may outlive the static objects at the process's end.
    static std::vector<T*>& List() {
        static auto* list = new std::vector<T*>();
        return *list;
    }

    static size_t Depth(const SceneObject* o) {
        size_t depth = 0;
        for (; o->parent(); o = o->parent()) ++depth;
        return depth;
    }
    static size_t IndexOn(const SceneObject& object, const Component* c) {
        const auto& list = object.components();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) return i;
        return list.size();
    }
    // Whether `a` comes before `b` in a depth-first walk of a tree holding both.
    static bool DepthFirst(const T* a, const T* b) {
        const Component* ca = a;
        const Component* cb = b;
        const SceneObject* x = &ca->sceneObject();
        const SceneObject* y = &cb->sceneObject();
        if (x == y) return IndexOn(*x, ca) < IndexOn(*x, cb);
        size_t dx = Depth(x), dy = Depth(y);
        for (; dx > dy; --dx) x = x->parent();
        for (; dy > dx; --dy) y = y->parent();
        // One holds the other: the holder comes first.
        if (x == y) return x == &ca->sceneObject();
        while (x->parent() != y->parent()) {
            x = x->parent();
            y = y->parent();
        }
        return x->siblingIndex() < y->siblingIndex();
    }
};

}  // namespace engine
