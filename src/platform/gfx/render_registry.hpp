#pragma once
// The drawable components enabled in a world, kept up to date by their OnEnable/OnDisable so
// the renderer never walks the scene tree. Entries are weak: a destroyed component reads empty.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/ref.hpp"

namespace engine {

class World;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class Light;

// Where a listed item stands in its EnabledList. A type listed in thousands (every block of a
// station has a mesh renderer) carries one as `listSlot`, so that leaving the list is a swap with
// the last entry instead of a search through all of them.
class EnabledListSlot {
private:
    template <class>
    friend class EnabledList;
    size_t index_ = SIZE_MAX;
};

template <class T>
concept KeepsListSlot = requires(T& t) {
    { t.listSlot } -> std::same_as<EnabledListSlot&>;
};

// Removal moves the last entry into the gap, so the order is that of the adds with every
// removal's swap applied, whether or not the type keeps its slot.
template <class T>
class EnabledList {
public:
    void Add(T* item) {
        if constexpr (KeepsListSlot<T>) item->listSlot.index_ = items_.size();
        items_.emplace_back(item);
    }
    // Room for `more` entries beyond those listed now, for owners that enable many over time.
    void Reserve(size_t more) { items_.reserve(items_.size() + more); }
    void Remove(T* item) {
        if constexpr (KeepsListSlot<T>) {
            const size_t i = item->listSlot.index_;
            item->listSlot.index_ = SIZE_MAX;
            if (i < items_.size() && items_[i].get() == item) {
                RemoveAt(i);
                return;
            }
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (!items_[i] || items_[i].get() == item) {
                RemoveAt(i);
                --i;
            }
    }
    // Calls fn for every live entry.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const Ref<T>& r : items_)
            if (T* t = r.get()) fn(*t);
    }
    size_t size() const { return items_.size(); }

private:
    void RemoveAt(size_t i) {
        if (i + 1 != items_.size()) {
            items_[i] = std::move(items_.back());
            if constexpr (KeepsListSlot<T>)
                if (T* moved = items_[i].get()) moved->listSlot.index_ = i;
        }
        items_.pop_back();
    }

    std::vector<Ref<T>> items_;
};

struct RenderRegistry {
    EnabledList<MeshRenderer> meshRenderers;
    EnabledList<ParticleSystem> particleSystems;
    EnabledList<TrailRenderer> trails;
    EnabledList<Light> lights;
    // Particle systems this world has made, so far: each takes its number for its own seed.
    uint64_t particleSystemsMade = 0;

    // The registry of a world (its services keep it).
    static RenderRegistry& Of(World& world);
};

}  // namespace engine
