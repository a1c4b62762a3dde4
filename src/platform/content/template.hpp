#pragma once
// Templates: authored scene-object trees kept as JSON content files, and their instantiation.
//
// One object of a template file:
//   {
//     "name": "Worker",               "active": true,
//     "position": [0, 0, 0],          "rotation": [0, 90, 0],   "scale": [1, 1, 1],
//     "components": [ { "type": "Worker", "enabled": true, "speed": 2.5,
//                       "hand": { "ref": "Body/Hand" } } ],
//     "children": [ ...objects... ]
//   }
// An object may instead be {"template": "Prefab/other", ...} to nest another template; its own
// "name", "active", "position", "rotation" and "scale" then override the nested root's.
// References are paths relative to the template's root object ("" is the root itself).
// A scene file is {"name": "Game", "objects": [ ...root objects... ]} and its references are
// paths from a root: "Canvas/Hud/Coin".
//
// Bad content never crashes: an unknown component type, field or malformed value gives one
// developer error line naming the file, the place in it and what is wrong, and is skipped.

#include <memory>
#include <optional>
#include <string>

#include "platform/content/json.hpp"
#include "platform/content/prepared_template.hpp"

namespace engine {

class ComponentRegistry;
class Resources;
class Scene;
class SceneObject;
class World;

struct TemplatePlan;

class Template {
public:
    // A template made in code from its JSON.
    Template(std::string path, Json root);
    // A template read from its file, in the compact form instantiation uses.
    Template(std::string path, PreparedTemplate prepared);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    const std::string& path() const { return path_; }
    const PreparedTemplate& prepared() const { return prepared_; }
    // The tree as JSON. A template read from its file has none of its own: it is made on first
    // use (for tools and tests; instantiating never asks) and kept. Main thread only.
    const Json& json() const;

private:
    friend const TemplatePlan* KeptPlan(const Template&, const ComponentRegistry&);
    std::string path_;
    PreparedTemplate prepared_;
    mutable std::optional<Json> json_;
    // The tree worked out for building (component types and field readers found, transforms
    // read), kept from the second instantiation on: coins and effects are made every few frames,
    // while a station is made once and would only hold memory with it. For a template read from
    // its file only its distinct components are worked out, kept from the first instantiation
    // (they are few). Main thread only.
    mutable std::unique_ptr<TemplatePlan> plan_;
    mutable unsigned builds_ = 0;
};

struct InstantiateOptions {
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;                       // for roots; default the active scene
    const ComponentRegistry* registry = nullptr;  // default: the world's (EngineServices::components())
};

// Creates the template's tree under the parent (or as a root), sets every authored value,
// resolves references, then places it, which runs Awake and OnEnable. Null on a malformed root.
SceneObject* Instantiate(World& world, const Template& tmpl, const InstantiateOptions& options = {});

// Builds a detached tree from JSON (no lifecycle calls yet); `where` names the file in messages.
std::unique_ptr<SceneObject> BuildDetached(World& world, const Json& node, const std::string& where,
                                           const ComponentRegistry& registry);

// Instantiates every object of a scene file into `scene`; returns how many roots were created.
size_t InstantiateSceneObjects(World& world, const Json& sceneJson, const std::string& where, Scene& scene,
                               const ComponentRegistry* registry = nullptr);

}  // namespace engine
