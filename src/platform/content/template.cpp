#include "platform/content/template.hpp"

#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace {

using Deferred = std::vector<std::function<void(std::string&)>>;

// What one instantiation may create, over every template it nests: a template that includes
// itself (directly, through others, or several times over) stops here instead of filling memory.
constexpr size_t kMaxObjectsPerInstance = 100000;
constexpr int kMaxNestedTemplates = 16;
constexpr int kMaxObjectDepth = 64;

struct Budget {
    size_t objects = 0;
    bool runaway = false;  // reported once; nothing more is built for this instance
    bool tooDeepReported = false;
};

struct Builder {
    World& world;
    const ComponentRegistry& registry;
    std::string where;  // file name for messages
    Budget& budget;
    int depth = 0;        // nesting of template instances
    int objectDepth = 0;  // depth of the object being built, counted through nested templates

    void Report(const std::string& place, const std::string& what) const {
        log::Error("{}: {}: {}", where, place.empty() ? "/" : place, what);
    }

    void ApplyTransform(SceneObject& o, const Json& node, const std::string& place) {
        FieldContext none;
        std::string err;
        if (auto it = node.find("position"); it != node.end()) {
            glm::vec3 v{0.0f};
            if (FieldCodec<glm::vec3>::Read(*it, v, none, err))
                o.transform().SetLocalPosition(v);
            else
                Report(place + "/position", err);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            glm::quat q{1, 0, 0, 0};
            if (FieldCodec<glm::quat>::Read(*it, q, none, err))
                o.transform().SetLocalRotation(q);
            else
                Report(place + "/rotation", err);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            glm::vec3 v{1.0f};
            float s = 1.0f;
            if (NumberAsFloat(*it, s)) {
                o.transform().SetLocalScale({s, s, s});
            } else if (FieldCodec<glm::vec3>::Read(*it, v, none, err)) {
                o.transform().SetLocalScale(v);
            } else {
                Report(place + "/scale", err);
            }
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean())
                o.SetActive(it->get<bool>());
            else
                Report(place + "/active", "expected true or false");
        }
    }

    // Builds one object and its subtree. `root` is the tree's root once it exists (for refs).
    std::unique_ptr<SceneObject> Build(const Json& node, const std::string& place, Deferred& deferred,
                                       std::function<SceneObject*(const std::string&)>& resolve) {
        if (!node.is_object()) {
            Report(place, "expected an object");
            return nullptr;
        }
        if (auto it = node.find("template"); it != node.end()) return BuildNested(node, *it, place);
        if (budget.runaway) return nullptr;
        if (budget.objects >= kMaxObjectsPerInstance) {
            Report(place,
                   "more than " + std::to_string(kMaxObjectsPerInstance) +
                       " objects in one instance (does a template include itself?); the rest is left out");
            budget.runaway = true;
            return nullptr;
        }
        if (objectDepth >= kMaxObjectDepth) {
            if (!budget.tooDeepReported)
                Report(place, "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                                  " levels; the deeper ones are left out");
            budget.tooDeepReported = true;
            return nullptr;
        }
        ++budget.objects;

        std::string name = "Object";
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Report(place + "/name", "expected a string");
        }
        auto object = world.CreateDetached(name);
        ApplyTransform(*object, node, place);

        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                Report(place + "/components", "expected an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i)
                    BuildComponent(*object, (*it)[i], place + "/components/" + std::to_string(i), deferred,
                                   resolve);
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Report(place + "/children", "expected an array");
            } else {
                ++objectDepth;
                for (size_t i = 0; i < it->size(); ++i) {
                    auto child = Build((*it)[i], place + "/children/" + std::to_string(i), deferred, resolve);
                    if (child) world.Attach(std::move(child), object.get());
                }
                --objectDepth;
            }
        }
        return object;
    }

    void BuildComponent(SceneObject& object, const Json& node, const std::string& place, Deferred& deferred,
                        std::function<SceneObject*(const std::string&)>& resolve) {
        if (!node.is_object()) {
            Report(place, "expected an object");
            return;
        }
        auto type = node.find("type");
        if (type == node.end() || !type->is_string()) {
            Report(place, "a component needs a \"type\"");
            return;
        }
        const std::string typeName = type->get<std::string>();
        const ComponentRegistry::TypeInfo* info = registry.Find(typeName);
        if (!info) {
            Report(place, "unknown component type '" + typeName + "'");
            return;
        }
        std::unique_ptr<Component> component = registry.Create(typeName);
        FieldContext ctx;
        ctx.resolve = resolve;
        ctx.deferred = &deferred;
        ctx.resources = &world.resources();
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                if (it->is_boolean())
                    component->SetEnabled(it->get<bool>());
                else
                    Report(place + "/enabled", "expected true or false");
                continue;
            }
            const ComponentRegistry::FieldReader* reader = info->FindField(key);
            if (!reader) {
                Report(place + "/" + key, "'" + typeName + "' has no field '" + key + "'");
                continue;
            }
            std::string err;
            const size_t before = deferred.size();
            if (!(*reader)(*component, *it, ctx, err)) {
                Report(place + "/" + key, err);
                continue;
            }
            // Reference fields finish later; wrap them so their failures name this field.
            for (size_t d = before; d < deferred.size(); ++d) {
                auto inner = std::move(deferred[d]);
                deferred[d] = [inner = std::move(inner), this, where = place + "/" + key](std::string& e) {
                    inner(e);
                    if (!e.empty()) {
                        Report(where, e);
                        e.clear();
                    }
                };
            }
        }
        object.AttachComponent(std::move(component));
    }

    std::unique_ptr<SceneObject> BuildNested(const Json& node, const Json& pathJson,
                                             const std::string& place) {
        if (!pathJson.is_string()) {
            Report(place + "/template", "expected a resource path");
            return nullptr;
        }
        if (budget.runaway) return nullptr;
        if (depth >= kMaxNestedTemplates) {
            Report(place + "/template", "templates nested more than " + std::to_string(kMaxNestedTemplates) +
                                            " deep (does a template include itself?); the rest is left out");
            budget.runaway = true;
            return nullptr;
        }
        const Template* nested = world.resources().LoadTemplate(pathJson.get<std::string>());
        if (!nested) return nullptr;  // Resources reported it
        Builder inner{world,  registry,  world.resources().FileFor(nested->path()),
                      budget, depth + 1, objectDepth};
        auto object = inner.BuildTree(nested->json());
        if (!object) return nullptr;
        if (auto it = node.find("name"); it != node.end() && it->is_string())
            object->SetName(it->get<std::string>());
        ApplyTransform(*object, node, place);
        return object;
    }

    // A whole tree with its own reference root, references resolved.
    std::unique_ptr<SceneObject> BuildTree(const Json& node) {
        Deferred deferred;
        SceneObject* root = nullptr;
        std::function<SceneObject*(const std::string&)> resolve = [&root](const std::string& path) {
            return root ? root->Find(path) : nullptr;
        };
        auto object = Build(node, "", deferred, resolve);
        if (!object) return nullptr;
        root = object.get();
        for (auto& d : deferred) {
            std::string err;
            d(err);
        }
        return object;
    }
};

}  // namespace

std::unique_ptr<SceneObject> BuildDetached(World& world, const Json& node, const std::string& where,
                                           const ComponentRegistry& registry) {
    Budget budget;
    Builder b{world, registry, where, budget};
    return b.BuildTree(node);
}

SceneObject* Instantiate(World& world, const Template& tmpl, const InstantiateOptions& options) {
    const ComponentRegistry& registry = options.registry ? *options.registry : world.services().components();
    auto object = BuildDetached(world, tmpl.json(), world.resources().FileFor(tmpl.path()), registry);
    if (!object) return nullptr;
    return &world.Attach(std::move(object), options.parent, options.scene);
}

size_t InstantiateSceneObjects(World& world, const Json& sceneJson, const std::string& where, Scene& scene,
                               const ComponentRegistry* registryPtr) {
    const ComponentRegistry& registry = registryPtr ? *registryPtr : world.services().components();
    auto objects = sceneJson.find("objects");
    if (!sceneJson.is_object() || objects == sceneJson.end() || !objects->is_array()) {
        log::Error("{}: /: a scene needs an \"objects\" array", where);
        return 0;
    }
    Budget budget;
    Builder b{world, registry, where, budget};
    Deferred deferred;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::function<SceneObject*(const std::string&)> resolve =
        [&roots](const std::string& path) -> SceneObject* {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (auto& r : roots) {
            if (!r || r->name() != first) continue;
            if (slash == std::string::npos) return r.get();
            if (SceneObject* o = r->Find(std::string_view(path).substr(slash + 1))) return o;
        }
        return nullptr;
    };
    for (size_t i = 0; i < objects->size(); ++i)
        roots.push_back(b.Build((*objects)[i], "/objects/" + std::to_string(i), deferred, resolve));
    for (auto& d : deferred) {
        std::string err;
        d(err);
    }
    size_t count = 0;
    for (auto& r : roots)
        if (r) {
            world.Attach(std::move(r), nullptr, &scene);
            ++count;
        }
    return count;
}

}  // namespace engine
