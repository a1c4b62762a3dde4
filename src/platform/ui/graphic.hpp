#pragma once
// Base of everything the UI draws (images, text). A graphic covers its object's RectTransform;
// with raycastTarget it also catches pointers, even when fully transparent (dimmers, blockers).

#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/ui_kinds.hpp"

namespace engine::ui {

class Canvas;
class RectTransform;
class UiDrawContext;

class Graphic : public Component {
public:
    static constexpr uint32_t kKind = kinds::kGraphic;
    using Kinded = Graphic;
    Graphic() { AddKind(kKind); }

    glm::vec4 color{1.0f};
    // Whether it catches pointers. Set through the setter, which tells its canvas: the canvas
    // remembers what pointers hit (see hit_cache.hpp).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool catches);

    // A multiplier on the colour, faded by buttons for their colour-tint transition.
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t) { tint_ = t; }

    RectTransform* rectTransform() const;
    // The root canvas above this graphic, or null.
    Canvas* canvas() const;

    // Writes this graphic's quads; called while the canvas is drawn.
    virtual void Populate(UiDrawContext& ctx) = 0;

protected:
    // A catcher switched on or off is counted (EngineServices::catcherSwitches). Final, so that
    // no graphic can leave the count behind.
    void OnEnable() final;
    void OnDisable() final;

    // color × tint × the canvas groups' alpha.
    glm::vec4 FinalColor(const UiDrawContext& ctx) const;

private:
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
