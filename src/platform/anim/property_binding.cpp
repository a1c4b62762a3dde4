#include "platform/anim/property_binding.hpp"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::anim {

namespace {

// A whole-vector property: read the current value, write a new one.
struct VectorProperty {
    int components;
    std::function<std::array<float, 4>()> get;
    std::function<void(const std::array<float, 4>&)> set;
};

template <class T>
std::function<T*()> Live(T* c) {
    Ref<T> ref(c);
    return [ref] { return ref.get(); };
}

bool Lookup(SceneObject& o, const std::string& name, VectorProperty& p, std::string& err) {
    using A = std::array<float, 4>;
    if (name.rfind("Transform.", 0) == 0) {
        Ref<SceneObject> obj(&o);
        const std::string field = name.substr(10);
        auto tr = [obj]() -> Transform* { return obj ? &obj->transform() : nullptr; };
        if (field == "localPosition") {
            p = {3,
                 [tr] {
                     auto v = tr()->localPosition();
                     return A{v.x, v.y, v.z, 0};
                 },
                 [tr](const A& a) {
                     tr()->SetLocalPosition({a[0], a[1], a[2]});
                 }};
        } else if (field == "localEulerAngles") {
            p = {3,
                 [tr] {
                     auto v = tr()->localEulerAngles();
                     return A{v.x, v.y, v.z, 0};
                 },
                 [tr](const A& a) {
                     tr()->SetLocalEulerAngles({a[0], a[1], a[2]});
                 }};
        } else if (field == "localScale") {
            p = {3,
                 [tr] {
                     auto v = tr()->localScale();
                     return A{v.x, v.y, v.z, 0};
                 },
                 [tr](const A& a) {
                     tr()->SetLocalScale({a[0], a[1], a[2]});
                 }};
        } else {
            return err = "unknown property '" + name + "'", false;
        }
        auto get = p.get;
        auto set = p.set;
        p.get = [obj, get] { return obj ? get() : A{}; };
        p.set = [obj, set](const A& a) {
            if (obj) set(a);
        };
        return true;
    }
    if (name.rfind("RectTransform.", 0) == 0) {
        auto* rt = o.GetComponent<ui::RectTransform>();
        if (!rt) return err = "'" + o.path() + "' has no RectTransform", false;
        auto live = Live(rt);
        const std::string field = name.substr(14);
        if (field == "anchoredPosition") {
            p = {2,
                 [live] {
                     auto* r = live();
                     auto v = r ? r->anchoredPosition() : glm::vec2(0);
                     return A{v.x, v.y, 0, 0};
                 },
                 [live](const A& a) {
                     if (auto* r = live()) r->SetAnchoredPosition({a[0], a[1]});
                 }};
        } else if (field == "sizeDelta") {
            p = {2,
                 [live] {
                     auto* r = live();
                     auto v = r ? r->sizeDelta() : glm::vec2(0);
                     return A{v.x, v.y, 0, 0};
                 },
                 [live](const A& a) {
                     if (auto* r = live()) r->SetSizeDelta({a[0], a[1]});
                 }};
        } else {
            return err = "unknown property '" + name + "'", false;
        }
        return true;
    }
    if (name == "Graphic.color" || name == "Graphic.alpha") {
        auto* g = o.GetComponent<ui::Graphic>();
        if (!g) return err = "'" + o.path() + "' has no image or text", false;
        auto live = Live(g);
        if (name == "Graphic.color")
            p = {4,
                 [live] {
                     auto* x = live();
                     auto c = x ? x->color : glm::vec4(0);
                     return A{c.r, c.g, c.b, c.a};
                 },
                 [live](const A& a) {
                     if (auto* x = live()) x->color = {a[0], a[1], a[2], a[3]};
                 }};
        else
            p = {1,
                 [live] {
                     auto* x = live();
                     return A{x ? x->color.a : 0.0f, 0, 0, 0};
                 },
                 [live](const A& a) {
                     if (auto* x = live()) x->color.a = a[0];
                 }};
        return true;
    }
    if (name == "CanvasGroup.alpha") {
        auto* g = o.GetComponent<ui::CanvasGroup>();
        if (!g) return err = "'" + o.path() + "' has no CanvasGroup", false;
        auto live = Live(g);
        p = {1,
             [live] {
                 auto* x = live();
                 return A{x ? x->alpha : 0.0f, 0, 0, 0};
             },
             [live](const A& a) {
                 if (auto* x = live()) x->alpha = a[0];
             }};
        return true;
    }
    if (name == "Image.fillAmount") {
        auto* img = o.GetComponent<ui::Image>();
        if (!img) return err = "'" + o.path() + "' has no Image", false;
        auto live = Live(img);
        p = {1,
             [live] {
                 auto* x = live();
                 return A{x ? x->fillAmount() : 0.0f, 0, 0, 0};
             },
             [live](const A& a) {
                 if (auto* x = live()) x->SetFillAmount(a[0]);
             }};
        return true;
    }
    return err = "unknown property '" + name + "'", false;
}

}  // namespace

bool BindProperty(SceneObject& target, const std::string& property, PropertyBinding& out,
                  std::string& error) {
    if (property == "active") {
        Ref<SceneObject> obj(&target);
        out.components = 1;
        out.apply = [obj](const float* v) {
            if (SceneObject* o = obj.get(); o && o->activeSelf() != (v[0] > 0.5f)) o->SetActive(v[0] > 0.5f);
        };
        return true;
    }
    // A ".x" style suffix picks one number of a vector property.
    std::string base = property;
    int index = -1;
    if (property.size() > 2 && property[property.size() - 2] == '.') {
        const char c = property.back();
        const int i = c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : -1;
        if (i >= 0) {
            index = i;
            base = property.substr(0, property.size() - 2);
        }
    }
    VectorProperty p;
    if (!Lookup(target, base, p, error)) return false;
    if (index >= p.components) return error = "'" + property + "' has no such component", false;
    if (index < 0) {
        out.components = p.components;
        auto set = p.set;
        out.apply = [set](const float* v) { set({v[0], v[1], v[2], v[3]}); };
    } else {
        out.components = 1;
        auto get = p.get;
        auto set = p.set;
        out.apply = [get, set, index](const float* v) {
            auto a = get();
            a[size_t(index)] = v[0];
            set(a);
        };
    }
    return true;
}

}  // namespace engine::anim
