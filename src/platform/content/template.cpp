#include "platform/content/template.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine {

// A template's tree worked out from its JSON once: each component's type and field readers found
// in the registry, transforms read, and every problem of the file noted where it was found, so
// that building reports the same lines in the same order as reading the JSON would. Building
// from it looks nothing up by name; only field values are read, since a codec reads its value
// into the component being made.
struct TemplatePlan {
    // A problem found while working the tree out; `suffix` extends the place of its item.
    struct Problem {
        std::string suffix;
        std::string what;
    };
    struct Transform {
        std::optional<glm::vec3> position;
        std::optional<glm::quat> rotation;
        std::optional<glm::vec3> scale;
        std::optional<bool> active;
        std::vector<Problem> problems;
    };
    // One key of a component, in the file's order.
    struct Entry {
        enum class Kind : uint8_t { Enabled, Field, Problem };
        Kind kind = Kind::Field;
        bool enabled = true;
        const ComponentRegistry::FieldReader* reader = nullptr;
        const Json* value = nullptr;
        const std::string* key = nullptr;  // the field's name in the JSON
        std::string problem;
    };
    struct Component {
        const ComponentRegistry::TypeInfo* info = nullptr;  // null: not made, `problem` says why
        std::string problem;
        std::vector<Entry> entries;
    };
    struct Node {
        enum class Kind : uint8_t { Object, Nested, Invalid, TooDeep };
        Kind kind = Kind::Object;
        std::string problem;  // Invalid: why; Nested: the path is no string
        std::string name = "Object";
        std::optional<std::string> nameProblem;
        Transform transform;  // a nested node's overrides of its root
        std::optional<std::string> componentsProblem;
        std::vector<Component> components;
        std::optional<std::string> childrenProblem;
        std::vector<Node> children;
        // Children not worked out yet: a tree built once is worked out one object at a time as it
        // is built, so that a station's tree never stands in memory twice.
        const Json* childrenToPlan = nullptr;
        std::string path;  // Nested: the template
        std::optional<std::string> nameOverride;
    };

    const ComponentRegistry* registry = nullptr;
    uint64_t registryVersion = 0;
    Node root;
    // A template read from its file (PreparedTemplate) needs only its distinct components worked
    // out: its objects are read in advance already.
    std::vector<Component> table;
};

Template::Template(std::string path, Json root)
    : path_(std::move(path)), prepared_(PreparedTemplate::FromJson(std::move(root))) {}
Template::Template(std::string path, PreparedTemplate prepared)
    : path_(std::move(path)), prepared_(std::move(prepared)) {}
Template::~Template() = default;

const Json& Template::json() const {
    const PreparedTemplate::Node& root = prepared_.node(0);
    if (root.generic != PreparedTemplate::kNone) return prepared_.generic(root);
    if (!json_) json_ = prepared_.ToJson();
    return *json_;
}

namespace {

using Deferred = std::vector<std::function<void(std::string&)>>;
using Plan = TemplatePlan;

// What one instantiation may create, over every template it nests: a template that includes
// itself (directly, through others, or several times over) stops here instead of filling memory.
constexpr size_t kMaxObjectsPerInstance = 100000;
constexpr int kMaxNestedTemplates = 16;
constexpr int kMaxObjectDepth = 64;
// Room kept on every built object for one component more than its template gives it: objects
// made from templates often get one at run time (a station's blocks each get one as the station
// takes them), and a list that has to grow moves every component it holds.
constexpr size_t kSpareComponents = 1;

// ---- working a tree out ------------------------------------------------------------------------

void PlanTransform(const Json& node, Plan::Transform& out) {
    FieldContext none;
    std::string err;
    if (auto it = node.find("position"); it != node.end()) {
        glm::vec3 v{0.0f};
        if (FieldCodec<glm::vec3>::Read(*it, v, none, err))
            out.position = v;
        else
            out.problems.push_back({"/position", err});
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        glm::quat q{1, 0, 0, 0};
        if (FieldCodec<glm::quat>::Read(*it, q, none, err))
            out.rotation = q;
        else
            out.problems.push_back({"/rotation", err});
    }
    if (auto it = node.find("scale"); it != node.end()) {
        glm::vec3 v{1.0f};
        float s = 1.0f;
        if (NumberAsFloat(*it, s))
            out.scale = glm::vec3{s, s, s};
        else if (FieldCodec<glm::vec3>::Read(*it, v, none, err))
            out.scale = v;
        else
            out.problems.push_back({"/scale", err});
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            out.active = it->get<bool>();
        else
            out.problems.push_back({"/active", "expected true or false"});
    }
}

Plan::Component PlanComponent(const Json& node, const ComponentRegistry& registry) {
    Plan::Component out;
    if (!node.is_object()) {
        out.problem = "expected an object";
        return out;
    }
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) {
        out.problem = "a component needs a \"type\"";
        return out;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    out.info = registry.Find(typeName);
    if (!out.info) {
        out.problem = "unknown component type '" + typeName + "'";
        return out;
    }
    out.entries.reserve(node.size() - 1);
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        Plan::Entry e;
        e.key = &key;
        if (key == "enabled") {
            if (it->is_boolean()) {
                e.kind = Plan::Entry::Kind::Enabled;
                e.enabled = it->get<bool>();
            } else {
                e.kind = Plan::Entry::Kind::Problem;
                e.problem = "expected true or false";
            }
        } else if (const ComponentRegistry::FieldReader* reader = out.info->FindField(key)) {
            e.reader = reader;
            e.value = &*it;
        } else {
            e.kind = Plan::Entry::Kind::Problem;
            e.problem = "'" + typeName + "' has no field '" + key + "'";
        }
        out.entries.push_back(std::move(e));
    }
    return out;
}

// `depth` is the object's depth inside this file; deeper than the limit nothing is worked out,
// since the build would stop there anyway (it also counts the depth of the templates around).
// Without `whole`, the children are left for the builder to work out as it reaches them.
Plan::Node PlanNode(const Json& node, const ComponentRegistry& registry, int depth, bool whole) {
    Plan::Node out;
    if (!node.is_object()) {
        out.kind = Plan::Node::Kind::Invalid;
        out.problem = "expected an object";
        return out;
    }
    if (auto it = node.find("template"); it != node.end()) {
        out.kind = Plan::Node::Kind::Nested;
        if (!it->is_string()) {
            out.problem = "expected a resource path";
            return out;
        }
        out.path = it->get<std::string>();
        if (auto name = node.find("name"); name != node.end() && name->is_string())
            out.nameOverride = name->get<std::string>();
        PlanTransform(node, out.transform);
        return out;
    }
    if (depth >= kMaxObjectDepth) {
        out.kind = Plan::Node::Kind::TooDeep;
        return out;
    }
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            out.name = it->get<std::string>();
        else
            out.nameProblem = "expected a string";
    }
    PlanTransform(node, out.transform);
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            out.componentsProblem = "expected an array";
        } else {
            out.components.reserve(it->size());
            for (const Json& c : *it) out.components.push_back(PlanComponent(c, registry));
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            out.childrenProblem = "expected an array";
        } else if (!whole) {
            out.childrenToPlan = &*it;
        } else {
            out.children.reserve(it->size());
            for (const Json& c : *it) out.children.push_back(PlanNode(c, registry, depth + 1, true));
        }
    }
    return out;
}

std::unique_ptr<Plan> MakePlan(const Json& root, const ComponentRegistry& registry) {
    auto plan = std::make_unique<Plan>();
    plan->registry = &registry;
    plan->registryVersion = registry.version();
    plan->root = PlanNode(root, registry, 0, /*whole=*/true);
    return plan;
}

std::unique_ptr<Plan> MakeTablePlan(const PreparedTemplate& tree, const ComponentRegistry& registry) {
    auto plan = std::make_unique<Plan>();
    plan->registry = &registry;
    plan->registryVersion = registry.version();
    plan->table.reserve(tree.componentTableSize());
    for (uint32_t id = 0; id < tree.componentTableSize(); ++id)
        plan->table.push_back(PlanComponent(tree.component(id), registry));
    return plan;
}

bool IsPrepared(const Template& tmpl) {
    return tmpl.prepared().node(0).generic == PreparedTemplate::kNone;
}

// ---- building -------------------------------------------------------------------------------------

struct Budget {
    size_t objects = 0;
    bool runaway = false;  // reported once; nothing more is built for this instance
    bool tooDeepReported = false;
};

// Where in its file the builder is ("/children/2/components/0"), kept as steps and written out
// only for a message: building a coin or a station's thousands of blocks says nothing.
class Place {
public:
    void Push(std::string_view part, size_t index) {
        if (size_ < kNear)
            near_[size_] = {part, index};
        else
            deep_.push_back({part, index});
        ++size_;
    }
    void Pop() {
        if (--size_ >= kNear) deep_.pop_back();
    }
    std::string Text() const {
        std::string text;
        char digits[24];
        for (size_t i = 0; i < size_; ++i) {
            const Step& s = i < kNear ? near_[i] : deep_[i - kNear];
            text += s.part;
            const auto end = std::to_chars(digits, digits + sizeof digits, s.index).ptr;
            text.append(digits, end);
        }
        return text;
    }

private:
    struct Step {
        std::string_view part;  // a literal ("/children/")
        size_t index = 0;
    };
    // Templates are rarely deeper than this: their steps are kept without allocating.
    static constexpr size_t kNear = 16;
    std::array<Step, kNear> near_{};
    std::vector<Step> deep_;
    size_t size_ = 0;
};

// Adds to the builder's place for the life of the scope ("/children/2"), then takes it away again.
class PlaceScope {
public:
    PlaceScope(Place& place, std::string_view part, size_t index) : place_(place) {
        place_.Push(part, index);
    }
    ~PlaceScope() { place_.Pop(); }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    Place& place_;
};

struct Builder {
    World& world;
    const ComponentRegistry& registry;
    std::string where;  // file name for messages, unless `file` is set
    Budget& budget;
    int depth = 0;        // nesting of template instances
    int objectDepth = 0;  // depth of the object being built, counted through nested templates
    int fileDepth = 0;    // depth of the object being built inside its own file
    Place place;          // of the item being built, for messages
    // The template being built, whose file messages name: found only when there is one to write.
    const Template* file = nullptr;

    void Report(const std::string& at, const std::string& what) const {
        log::Error("{}: {}: {}", file ? world.resources().FileFor(file->path()) : where,
                   at.empty() ? "/" : at, what);
    }
    void ReportHere(const std::string& suffix, const std::string& what) const {
        Report(place.Text() + suffix, what);
    }

    void ApplyTransform(SceneObject& o, const Plan::Transform& t) {
        if (t.position) o.transform().SetLocalPosition(*t.position);
        if (t.rotation) o.transform().SetLocalRotation(*t.rotation);
        if (t.scale) o.transform().SetLocalScale(*t.scale);
        if (t.active) o.SetActive(*t.active);
        for (const Plan::Problem& p : t.problems) ReportHere(p.suffix, p.what);
    }

    // Counts one more object against the budget; false (reported once) when it is spent or the
    // object is nested too deep (`tooDeep`: found so while working the tree out).
    bool Admit(bool tooDeep) {
        if (budget.runaway) return false;
        if (budget.objects >= kMaxObjectsPerInstance) {
            ReportHere(
                "", "more than " + std::to_string(kMaxObjectsPerInstance) +
                        " objects in one instance (does a template include itself?); the rest is left out");
            budget.runaway = true;
            return false;
        }
        if (objectDepth >= kMaxObjectDepth || tooDeep) {
            if (!budget.tooDeepReported)
                ReportHere("", "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                                   " levels; the deeper ones are left out");
            budget.tooDeepReported = true;
            return false;
        }
        ++budget.objects;
        return true;
    }

    // Builds one object and its subtree; its references are queued in `ctx`.
    std::unique_ptr<SceneObject> Build(const Plan::Node& node, FieldContext& ctx) {
        switch (node.kind) {
            case Plan::Node::Kind::Invalid:
                ReportHere("", node.problem);
                return nullptr;
            case Plan::Node::Kind::Nested:
                return BuildNested(node);
            case Plan::Node::Kind::Object:
            case Plan::Node::Kind::TooDeep:
                break;
        }
        if (!Admit(node.kind == Plan::Node::Kind::TooDeep)) return nullptr;

        if (node.nameProblem) ReportHere("/name", *node.nameProblem);
        auto object = world.CreateDetached(node.name);
        object->Reserve(node.components.size() + kSpareComponents,
                        node.childrenToPlan ? node.childrenToPlan->size() : node.children.size());
        ApplyTransform(*object, node.transform);

        if (node.componentsProblem) ReportHere("/components", *node.componentsProblem);
        for (size_t i = 0; i < node.components.size(); ++i) {
            PlaceScope at(place, "/components/", i);
            BuildComponent(*object, node.components[i], ctx);
        }
        if (node.childrenProblem) ReportHere("/children", *node.childrenProblem);
        ++objectDepth;
        ++fileDepth;
        for (size_t i = 0; i < node.children.size(); ++i) {
            PlaceScope at(place, "/children/", i);
            auto child = Build(node.children[i], ctx);
            if (child) world.Attach(std::move(child), object.get());
        }
        if (const Json* children = node.childrenToPlan)
            for (size_t i = 0; i < children->size(); ++i) {
                PlaceScope at(place, "/children/", i);
                const Plan::Node planned = PlanNode((*children)[i], registry, fileDepth, /*whole=*/false);
                auto child = Build(planned, ctx);
                if (child) world.Attach(std::move(child), object.get());
            }
        --fileDepth;
        --objectDepth;
        return object;
    }

    void BuildComponent(SceneObject& object, const Plan::Component& plan, FieldContext& ctx) {
        if (!plan.info) {
            ReportHere("", plan.problem);
            return;
        }
        std::unique_ptr<Component> component = ComponentRegistry::Create(*plan.info);
        Deferred& deferred = *ctx.deferred;
        for (const Plan::Entry& e : plan.entries) {
            switch (e.kind) {
                case Plan::Entry::Kind::Enabled:
                    component->SetEnabled(e.enabled);
                    continue;
                case Plan::Entry::Kind::Problem:
                    ReportHere("/" + *e.key, e.problem);
                    continue;
                case Plan::Entry::Kind::Field:
                    break;
            }
            std::string err;
            const size_t before = deferred.size();
            if (!(*e.reader)(*component, *e.value, ctx, err)) {
                ReportHere("/" + *e.key, err);
                continue;
            }
            // Reference fields finish later; wrap them so their failures name this field.
            for (size_t d = before; d < deferred.size(); ++d) {
                auto inner = std::move(deferred[d]);
                deferred[d] = [inner = std::move(inner), this,
                               at = place.Text() + "/" + *e.key](std::string& problem) {
                    inner(problem);
                    if (!problem.empty()) {
                        Report(at, problem);
                        problem.clear();
                    }
                };
            }
        }
        object.AttachComponent(std::move(component));
    }

    std::unique_ptr<SceneObject> BuildNested(const Plan::Node& node) {
        if (!node.problem.empty()) {
            ReportHere("/template", node.problem);
            return nullptr;
        }
        if (budget.runaway) return nullptr;
        if (depth >= kMaxNestedTemplates) {
            ReportHere("/template", "templates nested more than " + std::to_string(kMaxNestedTemplates) +
                                        " deep (does a template include itself?); the rest is left out");
            budget.runaway = true;
            return nullptr;
        }
        const Template* nested = world.resources().LoadTemplate(node.path);
        if (!nested) return nullptr;  // Resources reported it
        Builder inner{world, registry, {}, budget, depth + 1, objectDepth};
        inner.file = nested;
        auto object = inner.BuildTemplate(*nested);
        if (!object) return nullptr;
        if (node.nameOverride) object->SetName(*node.nameOverride);
        ApplyTransform(*object, node.transform);
        return object;
    }

    // One object of a template's compact form and its subtree; its JSON nodes are worked out
    // and built as the JSON of any template is.
    std::unique_ptr<SceneObject> BuildPrepared(const PreparedTemplate& t, uint32_t index,
                                               const std::vector<Plan::Component>& table, FieldContext& ctx) {
        const PreparedTemplate::Node& n = t.node(index);
        if (n.generic != PreparedTemplate::kNone)
            return Build(PlanNode(t.generic(n), registry, fileDepth, /*whole=*/false), ctx);
        if (!Admit(false)) return nullptr;
        auto object = world.CreateDetached(n.hasName ? std::string(t.name(n)) : std::string("Object"));
        object->Reserve(n.componentCount + kSpareComponents, n.childCount);
        engine::Transform& transform = object->transform();
        if (n.hasPosition) transform.SetLocalPosition(n.position);
        if (n.hasRotation) transform.SetLocalRotation(engine::Transform::EulerToQuat(n.rotation));
        if (n.hasScale) transform.SetLocalScale(n.scale);
        if (n.hasActive) object->SetActive(n.active);
        for (uint32_t i = 0; i < n.componentCount; ++i) {
            PlaceScope at(place, "/components/", i);
            BuildComponent(*object, table[t.componentId(n, i)], ctx);
        }
        ++objectDepth;
        ++fileDepth;
        for (uint32_t i = 0; i < n.childCount; ++i) {
            PlaceScope at(place, "/children/", i);
            auto child = BuildPrepared(t, t.childId(n, i), table, ctx);
            if (child) world.Attach(std::move(child), object.get());
        }
        --fileDepth;
        --objectDepth;
        return object;
    }

    // A whole tree with its own reference root, references resolved; `make(ctx)` builds it.
    template <class Make>
    std::unique_ptr<SceneObject> BuildRooted(const Make& make) {
        Deferred deferred;
        SceneObject* root = nullptr;
        FieldContext ctx;
        ctx.resolve = [&root](const std::string& path) { return root ? root->Find(path) : nullptr; };
        ctx.deferred = &deferred;
        ctx.resources = &world.resources();
        auto object = make(ctx);
        if (!object) return nullptr;
        root = object.get();
        for (auto& d : deferred) {
            std::string err;
            d(err);
        }
        return object;
    }

    std::unique_ptr<SceneObject> BuildTree(const Plan::Node& node) {
        return BuildRooted([&](FieldContext& ctx) { return Build(node, ctx); });
    }

    // A template's tree: a template read from its file from its compact form; one made from JSON
    // from its kept plan or, before it has one, worked out as it is built.
    std::unique_ptr<SceneObject> BuildTemplate(const Template& tmpl) {
        if (IsPrepared(tmpl)) {
            const Plan& plan = *KeptPlan(tmpl, registry);
            return BuildRooted(
                [&](FieldContext& ctx) { return BuildPrepared(tmpl.prepared(), 0, plan.table, ctx); });
        }
        if (const Plan* kept = KeptPlan(tmpl, registry)) return BuildTree(kept->root);
        return BuildTree(PlanNode(tmpl.json(), registry, 0, /*whole=*/false));
    }
};

}  // namespace

const TemplatePlan* KeptPlan(const Template& tmpl, const ComponentRegistry& registry) {
    const TemplatePlan* kept = tmpl.plan_.get();
    if (kept && kept->registry == &registry && kept->registryVersion == registry.version()) return kept;
    if (IsPrepared(tmpl)) {
        // Its objects are read in advance: only its few distinct components are left, kept at once.
        tmpl.plan_ = MakeTablePlan(tmpl.prepared(), registry);
        return tmpl.plan_.get();
    }
    if (++tmpl.builds_ < 2) return nullptr;
    tmpl.plan_ = MakePlan(tmpl.json(), registry);
    return tmpl.plan_.get();
}

std::unique_ptr<SceneObject> BuildDetached(World& world, const Json& node, const std::string& where,
                                           const ComponentRegistry& registry) {
    Budget budget;
    Builder b{world, registry, where, budget};
    return b.BuildTree(PlanNode(node, registry, 0, /*whole=*/false));
}

SceneObject* Instantiate(World& world, const Template& tmpl, const InstantiateOptions& options) {
    const ComponentRegistry& registry = options.registry ? *options.registry : world.services().components();
    Budget budget;
    Builder b{world, registry, {}, budget};
    b.file = &tmpl;
    auto object = b.BuildTemplate(tmpl);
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
    FieldContext ctx;
    ctx.resolve = [&roots](const std::string& path) -> SceneObject* {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (auto& r : roots) {
            if (!r || r->name() != first) continue;
            if (slash == std::string::npos) return r.get();
            if (SceneObject* o = r->Find(std::string_view(path).substr(slash + 1))) return o;
        }
        return nullptr;
    };
    ctx.deferred = &deferred;
    ctx.resources = &world.resources();
    for (size_t i = 0; i < objects->size(); ++i) {
        const Plan::Node root = PlanNode((*objects)[i], registry, 0, /*whole=*/false);
        PlaceScope at(b.place, "/objects/", i);
        roots.push_back(b.Build(root, ctx));
    }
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
