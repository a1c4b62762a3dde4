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

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace engine::anim {

struct PropertyBinding {
    int components = 0;
    std::function<void(const float*)> apply;  // does nothing once the target is gone
};

// Binds a property of `target`; false with a reason when the property is unknown or the
// object lacks the component it names.
bool BindProperty(SceneObject& target, const std::string& property, PropertyBinding& out, std::string& error);

}  // namespace engine::anim
