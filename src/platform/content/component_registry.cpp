/*
 * Looks up registered component types and builds instances of them, and reads the field values
 * that take more than a direct conversion. Colour text, rotations and templates are written to
 * their member at once. A non-null object reference only queues a closure in ctx.deferred, so the
 * member is set when that queue runs, once the tree's objects exist.
 */
#include "platform/content/component_registry.hpp"

#include <cstdio>

#include "platform/content/resources.hpp"
#include "platform/core/transform.hpp"

namespace engine {

// The result points into the map's node: registering other types leaves it valid, but registering
// the same name again rewrites the entry behind it.
const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = types_.find(name);
    if (it == types_.end()) return nullptr;
    return Create(it->second);
}

std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& info) {
    auto c = info.create();
    // The component points at the name inside the registry entry, so that entry must outlive it.
    c->typeName_ = &info.name;
    return c;
}

namespace detail {
bool ReadColorText(const std::string& text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // "#ffcc00" gives n = 3 and v = {255, 204, 0, 255}: alpha keeps its preset 255, and the colour
    // becomes (1, 0.8, 0, 1).
    const size_t n = (text.size() - 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        const std::string part = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        const unsigned long x = std::strtoul(part.c_str(), &end, 16);
        if (!end || *end != '\0') return false;
        v[i] = static_cast<unsigned>(x);
    }
    out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.0f;
    return true;
}
}  // namespace detail

bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, FieldContext& ctx, std::string& err) {
    glm::vec3 euler{0.0f};
    if (!FieldCodec<glm::vec3>::Read(j, euler, ctx, err)) return false;
    out = Transform::EulerToQuat(euler);
    return true;
}

bool FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, FieldContext& ctx, std::string& err) {
    std::string path;
    if (j.is_string())
        path = j.get<std::string>();
    else if (j.is_object() && j.contains("template") && j["template"].is_string())
        path = j["template"].get<std::string>();
    else if (j.is_null()) {
        // Null is a valid value that clears the reference, while a path that cannot be loaded is
        // an error.
        out = {};
        return true;
    } else {
        err = "expected a template path";
        return false;
    }
    out.path = path;
    // The path is already stored, so after a failed load `out` holds the path with a null target.
    out.target = ctx.resources ? ctx.resources->LoadTemplate(path) : nullptr;
    if (!out.target) {
        err = "template '" + path + "' could not be loaded";
        return false;
    }
    return true;
}

bool ReadObjectRef(const Json& j, FieldContext& ctx, std::string& err,
                   std::function<bool(SceneObject*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        err = "expected {\"ref\": \"path\"} or null";
        return false;
    }
    const std::string path = j["ref"].get<std::string>();
    if (!ctx.deferred || !ctx.resolve) {
        err = "references are not allowed here";
        return false;
    }
    // The closure runs after this call returns, so it captures copies of the path, resolver and
    // assigner, not `ctx` or `err`. Returning true below means only that the lookup is queued; a
    // missing object or component is reported through `e`.
    auto resolve = ctx.resolve;
    ctx.deferred->push_back([path, resolve, assign](std::string& e) {
        SceneObject* o = resolve(path);
        if (!o)
            e = "no object at '" + path + "'";
        else if (!assign(o))
            e = "'" + path + "' has no component of the referenced type";
    });
    return true;
}

}  // namespace engine
