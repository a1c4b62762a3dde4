/*
 * Turns a property name such as "Transform.localScale.y" into a binding and writes a track's
 * numbers through it. BindProperty does the lookups up front: it strips the suffix, finds the name
 * in a table and gets the component from the object. Apply then only switches on the stored kind,
 * so kind, index and component have to agree; BindProperty fills them together, after its last
 * check. Rotations go through ApplyEuler, which also remembers what it wrote last.
 */
#include "platform/anim/property_binding.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::anim {

namespace {

using Kind = PropertyBinding::Kind;

// The new value of a vector property: the track's numbers, or the current value with the one
// number a ".x" style track animates replaced.
template <class V>
V Merged(V current, const float* v, int index) {
    // A suffixed track carries one number, so only v[0] may be read here. With index 1 and v =
    // {5}, a current (1, 2, 3) becomes (1, 5, 3).
    if (index >= 0) {
        current[index] = v[0];
        return current;
    }
    for (int i = 0; i < V::length(); ++i) current[i] = v[i];
    return current;
}

struct Property {
    const char* name;
    Kind kind;
    int components;
};

// Names are matched whole, and the count is how many floats Apply reads for a track without a
// suffix. A new row for a component property also needs a case in FindComponent and one in Apply;
// without the first, binding succeeds with no component and Apply quietly writes nothing.
constexpr Property kProperties[] = {
    {"Transform.localPosition", Kind::LocalPosition, 3},
    {"Transform.localEulerAngles", Kind::LocalEulerAngles, 3},
    {"Transform.localScale", Kind::LocalScale, 3},
    {"RectTransform.anchoredPosition", Kind::AnchoredPosition, 2},
    {"RectTransform.sizeDelta", Kind::SizeDelta, 2},
    {"Graphic.color", Kind::GraphicColor, 4},
    {"Graphic.alpha", Kind::GraphicAlpha, 1},
    {"CanvasGroup.alpha", Kind::CanvasGroupAlpha, 1},
    {"Image.fillAmount", Kind::FillAmount, 1},
};

// The component a property lives on; false with a reason when the object lacks it.
bool FindComponent(SceneObject& o, Kind kind, Component*& out, std::string& err) {
    switch (kind) {
        case Kind::AnchoredPosition:
        case Kind::SizeDelta:
            out = o.GetComponent<ui::RectTransform>();
            if (!out) err = "'" + o.path() + "' has no RectTransform";
            break;
        case Kind::GraphicColor:
        case Kind::GraphicAlpha:
            out = o.GetComponent<ui::Graphic>();
            if (!out) err = "'" + o.path() + "' has no image or text";
            break;
        case Kind::CanvasGroupAlpha:
            out = o.GetComponent<ui::CanvasGroup>();
            if (!out) err = "'" + o.path() + "' has no CanvasGroup";
            break;
        case Kind::FillAmount:
            out = o.GetComponent<ui::Image>();
            if (!out) err = "'" + o.path() + "' has no Image";
            break;
        default:
            // Succeeds with `out` still null, as the caller passed it; Apply handles these kinds
            // before it looks at the component.
            return true;  // the object itself or its transform
    }
    return out != nullptr;
}

}  // namespace

void PropertyBinding::Apply(const float* v) {
    SceneObject* o = object_.get();
    if (!o) return;
    switch (kind_) {
        case Kind::None:
            return;
        case Kind::Active:
            // Above 0.5 means active, so 0.5 itself is inactive.
            if (o->activeSelf() != (v[0] > 0.5f)) o->SetActive(v[0] > 0.5f);
            return;
        case Kind::LocalPosition:
            // Set even when unchanged: a move from here tells a layout that places this object.
            o->transform().SetLocalPosition(Merged(o->transform().localPosition(), v, index_));
            return;
        case Kind::LocalEulerAngles:
            ApplyEuler(v);
            return;
        case Kind::LocalScale: {
            const glm::vec3 s = Merged(o->transform().localScale(), v, index_);
            if (s != o->transform().localScale()) o->transform().SetLocalScale(s);
            return;
        }
        default:
            break;
    }
    // The kinds left here live on a component, which is tracked by its own reference and so
    // checked separately from the object. The casts below need no type test, because FindComponent
    // chose the component by this same kind.
    Component* c = component_.get();
    if (!c) return;
    switch (kind_) {
        case Kind::AnchoredPosition: {
            auto* r = static_cast<ui::RectTransform*>(c);
            r->SetAnchoredPosition(Merged(r->anchoredPosition(), v, index_));
            return;
        }
        case Kind::SizeDelta: {
            auto* r = static_cast<ui::RectTransform*>(c);
            r->SetSizeDelta(Merged(r->sizeDelta(), v, index_));
            return;
        }
        case Kind::GraphicColor: {
            auto* g = static_cast<ui::Graphic*>(c);
            g->color = Merged(g->color, v, index_);
            return;
        }
        case Kind::GraphicAlpha:
            static_cast<ui::Graphic*>(c)->color.a = v[0];
            return;
        case Kind::CanvasGroupAlpha:
            static_cast<ui::CanvasGroup*>(c)->alpha = v[0];
            return;
        case Kind::FillAmount:
            static_cast<ui::Image*>(c)->SetFillAmount(v[0]);
            return;
        default:
            return;
    }
}

void PropertyBinding::ApplyEuler(const float* v) {
    Transform& t = object_.get()->transform();
    // The rotation is still the one this binding left: its angles are the ones written. Anything
    // else (another track, a script) turned it since, so decode what is there now.
    const bool untouched = wroteEuler_ && t.localRotation() == writtenRotation_;
    glm::vec3 e{0.0f};
    // Different angle triples can describe one rotation, so decoding each time could make the two
    // angles this track does not animate jump. A ".z" track that wrote (0, 0, 10) and now gets 20
    // starts from the stored triple and sets (0, 0, 20). A whole-value track replaces all three
    // numbers, so its zero start never shows.
    if (index_ >= 0) e = untouched ? writtenEuler_ : t.localEulerAngles();
    e = Merged(e, v, index_);
    // Equal angles alone are no reason to skip: if something else turned the object, they must be
    // written again.
    if (untouched && e == writtenEuler_) return;
    t.SetLocalEulerAngles(e);
    wroteEuler_ = true;
    writtenEuler_ = e;
    // Read back from the transform, because the test above compares exactly and needs the rotation
    // as the transform reports it.
    writtenRotation_ = t.localRotation();
}

bool BindProperty(SceneObject& target, const std::string& property, PropertyBinding& out,
                  std::string& error) {
    // Cleared first, so a failed bind leaves `out` unbound even if it was bound before.
    out = PropertyBinding{};
    if (property == "active") {
        out.kind_ = Kind::Active;
        out.components_ = 1;
        out.object_.Reset(&target);
        return true;
    }
    // A ".x" style suffix picks one number of a vector property.
    std::string base = property;
    int index = -1;
    // "Transform.localPosition.y" gives index 1 and base "Transform.localPosition". Any other last
    // letter leaves the name whole, and the table lookup then rejects it.
    if (property.size() > 2 && property[property.size() - 2] == '.') {
        const char c = property.back();
        const int i = c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : -1;
        if (i >= 0) {
            index = i;
            base = property.substr(0, property.size() - 2);
        }
    }
    const Property* found = nullptr;
    for (const Property& p : kProperties)
        if (base == p.name) found = &p;
    if (!found) return error = "unknown property '" + base + "'", false;
    Component* component = nullptr;
    if (!FindComponent(target, found->kind, component, error)) return false;
    // "RectTransform.sizeDelta.z" has index 2 against 2 components and is refused, since Merged
    // would index past the vector. Without a suffix the index is -1 and passes.
    if (index >= found->components) return error = "'" + property + "' has no such component", false;
    out.kind_ = found->kind;
    out.components_ = index < 0 ? found->components : 1;
    out.index_ = index;
    out.object_.Reset(&target);
    out.component_.Reset(component);
    return true;
}

}  // namespace engine::anim
