#pragma once
// The drawable components enabled in a world, kept up to date by their OnEnable/OnDisable so
// the renderer never walks the scene tree. Entries are weak: a destroyed component reads empty.

#include <cstddef>
#include <vector>

#include "platform/core/ref.hpp"

namespace engine {

class World;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class Light;

template <class T>
class EnabledList {
public:
    void Add(T* item) { items_.emplace_back(item); }
    // Room for `more` entries beyond those listed now, for owners that enable many over time.
    void Reserve(size_t more) { items_.reserve(items_.size() + more); }
    void Remove(T* item) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (!items_[i] || items_[i].get() == item) {
                items_[i] = items_.back();
                items_.pop_back();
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
    std::vector<Ref<T>> items_;
};

struct RenderRegistry {
    EnabledList<MeshRenderer> meshRenderers;
    EnabledList<ParticleSystem> particleSystems;
    EnabledList<TrailRenderer> trails;
    EnabledList<Light> lights;

    // The registry of a world (its services keep it).
    static RenderRegistry& Of(World& world);
};

}  // namespace engine
