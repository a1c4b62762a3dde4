#pragma once
// Reading authored field values from template JSON into C++ members.
//
// FieldCodec<T>::Read(json, member, context, error) converts one value. Specialise it for a
// new authored type (a curve, a colour gradient) next to that type; the registry picks it up.
// Numbers accept integers and floats; vectors are arrays; colours are [r, g, b, a] in 0..1 or
// "#rrggbb"/"#rrggbbaa"; references are {"ref": "relative/path"} resolved after the whole tree
// exists, optionally with "component": "TypeName"; templates are {"template": "Prefab/..."}.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/content_read.hpp"
#include "platform/content/json.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

class SceneObject;
class Component;
class Template;
class Resources;

// What a codec may need while a template is being instantiated.
struct FieldContext {
    // Resolves a path to an object of the tree being built; null when it is not there.
    std::function<SceneObject*(const std::string& path)> resolve;
    // Called after every object and component exists; reference codecs queue their work here.
    std::vector<std::function<void(std::string& error)>>* deferred = nullptr;
    Resources* resources = nullptr;
};

template <class T, class = void>
struct FieldCodec;  // no default: an unsupported type fails to compile at registration

// An authored reference to a template resource, loaded when the field is read.
struct TemplateRef {
    std::string path;
    const Template* get() const { return target; }
    explicit operator bool() const { return target != nullptr; }
    const Template* target = nullptr;
};

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, FieldContext&, std::string& err) {
        if (j.is_boolean()) return out = j.get<bool>(), true;
        if (j.is_number_integer()) return out = j.get<int64_t>() != 0, true;
        err = "expected true or false";
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& out, FieldContext&, std::string& err) {
        if (!j.is_number()) {
            err = "expected a number";
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) {
                err = "expected a whole number";
                return false;
            }
            const long double v = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                                         : static_cast<long double>(j.get<int64_t>());
            if (v < static_cast<long double>(std::numeric_limits<T>::lowest()) ||
                v > static_cast<long double>(std::numeric_limits<T>::max())) {
                err = "number out of range";
                return false;
            }
            out = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, float>) {
            NumberAsFloat(j, out);
        } else {
            out = j.get<T>();
        }
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& out, FieldContext&, std::string& err) {
        if (!j.is_number_integer()) {
            err = "expected the enumeration's number";
            return false;
        }
        out = static_cast<T>(j.get<int64_t>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, FieldContext&, std::string& err) {
        if (!j.is_string()) {
            err = "expected a string";
            return false;
        }
        out = j.get_ref<const std::string&>();
        return true;
    }
};

namespace detail {
template <int N>
bool ReadFloats(const Json& j, float* out, std::string& err) {
    if (!j.is_array() || j.size() != N) {
        err = "expected an array of " + std::to_string(N) + " numbers";
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!NumberAsFloat(j[static_cast<size_t>(i)], out[i])) {
            err = "expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
    }
    return true;
}
bool ReadColorText(const std::string& text, glm::vec4& out);
}  // namespace detail

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const Json& j, glm::vec2& out, FieldContext&, std::string& err) {
        return detail::ReadFloats<2>(j, &out.x, err);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const Json& j, glm::vec3& out, FieldContext&, std::string& err) {
        return detail::ReadFloats<3>(j, &out.x, err);
    }
};
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const Json& j, glm::vec4& out, FieldContext&, std::string& err) {
        if (j.is_string()) {
            if (detail::ReadColorText(j.get<std::string>(), out)) return true;
            err = "expected a colour such as \"#ffcc00\"";
            return false;
        }
        if (j.is_array() && j.size() == 3) {
            out.w = 1.0f;
            return detail::ReadFloats<3>(j, &out.x, err);
        }
        return detail::ReadFloats<4>(j, &out.x, err);
    }
};
// Rotations are authored as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const Json& j, glm::quat& out, FieldContext& ctx, std::string& err);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, FieldContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "expected an array";
            return false;
        }
        const Json::array_t& items = j.get_ref<const Json::array_t&>();
        out.clear();
        out.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (!FieldCodec<T>::Read(items[i], out[i], ctx, err)) {
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        return true;
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const Json& j, TemplateRef& out, FieldContext& ctx, std::string& err);
};

// Resolves a {"ref": path} to an object of the tree, or to one of its components.
// `assign` returns false when the object lacks the component the field wants.
bool ReadObjectRef(const Json& j, FieldContext& ctx, std::string& err,
                   std::function<bool(SceneObject*)> assign);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, FieldContext& ctx, std::string& err) {
        Ref<T>* target = &out;  // members stay put: the component exists until the tree is done
        return ReadObjectRef(j, ctx, err, [target](SceneObject* o) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                target->Reset(o);
                return true;
            } else {
                target->Reset(o ? o->template GetComponent<T>() : nullptr);
                return !o || target->get() != nullptr;
            }
        });
    }
};

}  // namespace engine
