#pragma once
// What a clip track can animate, by property name:
//   "active"                          the object's active flag (steps)
//   "Transform.localPosition"         3 numbers    "Transform.localEulerAngles"  3 (degrees)
//   "Transform.localScale"            3
//   "RectTransform.anchoredPosition"  2            "RectTransform.sizeDelta"     2
//   "Graphic.color"                   4 (the image's or text's colour)
//   "Graphic.alpha"                   1            "CanvasGroup.alpha"           1
//   "Image.fillAmount"                1
// A vector property takes a ".x", ".y", ".z" or ".w" suffix to animate one number of it.
//
// Clips apply every frame they play, so a binding writes its target directly (no lookups, no
// allocation) and leaves a value that is already there alone.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class SceneObject;
}

namespace engine::anim {

class PropertyBinding {
public:
    enum class Kind : uint8_t {
        None,
        Active,
        LocalPosition,
        LocalEulerAngles,
        LocalScale,
        AnchoredPosition,
        SizeDelta,
        GraphicColor,
        GraphicAlpha,
        CanvasGroupAlpha,
        FillAmount,
    };

    Kind kind() const { return kind_; }
    bool bound() const { return kind_ != Kind::None; }
    int components() const { return components_; }

    // Writes the track's numbers (components() of them); does nothing once the target is gone.
    void Apply(const float* v);

private:
    friend bool BindProperty(SceneObject&, const std::string&, PropertyBinding&, std::string&);
    void ApplyEuler(const float* v);

    Kind kind_ = Kind::None;
    int components_ = 0;
    int index_ = -1;  // the one number a ".x" style track animates; -1 for the whole value
    Ref<SceneObject> object_;
    Ref<Component> component_;  // the component the property lives on (none for Transform)

    // One Euler angle of a rotation: the angles this binding wrote and the rotation they made.
    // While the rotation is still that one, the other angles are read back as written instead
    // of being decoded from the quaternion each frame.
    bool wroteEuler_ = false;
    glm::vec3 writtenEuler_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Binds a property of `target`; false with a reason when the property is unknown or the
// object lacks the component it names.
bool BindProperty(SceneObject& target, const std::string& property, PropertyBinding& out, std::string& error);

}  // namespace engine::anim
