#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.hpp"

namespace engine {

class SceneObject;
class World;

// A named set of root objects. Scenes are created by the World or loaded by the SceneLoader.
class Scene : public Object {
public:
    Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    ~Scene() override;

    const std::string& name() const { return name_; }
    World& world() const { return world_; }
    size_t rootCount() const { return roots_.size(); }
    SceneObject* root(size_t i) const { return roots_[i].get(); }
    // A root by name, or a path "Root/Child" from the roots.
    SceneObject* Find(const std::string& path) const;
    bool isLoaded() const { return loaded_; }
    bool isUnloading() const { return unloading_; }

private:
    friend class World;
    friend class SceneObject;
    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool loaded_ = true;
    bool unloading_ = false;
};

}  // namespace engine
