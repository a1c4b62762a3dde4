#pragma once
// Shrinks (or grows) its object to `scale` while pressed and eases back to full size on release.

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"

namespace Common {

class ScaleButton : public engine::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
public:
    // ---- authored ----------------------------------------------------------------------------
    float scale = 0.9f;
    float speed = 20.0f;

    // ---- run-time ----------------------------------------------------------------------------
    float scaleDest = 1.0f;

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;

protected:
    void Update() override;
};

}  // namespace Common
