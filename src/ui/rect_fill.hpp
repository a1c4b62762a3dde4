#pragma once
// A bar that fills from the left: its `fill` child is cut from the right, so `FillAmount` v
// shows v of the bar's width. The world map's roads stretch this way from one station to the
// next. `fill` is expected to stretch over the whole bar (anchors 0..1); only its right edge moves.

#include "platform/core/ref.hpp"
#include "ui/ui_behaviour.hpp"

namespace engine::ui {
class RectTransform;
}

namespace Tollerby::Ui {

class RectFill : public UiBehaviour {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::RectTransform> fill;

    // 0..1 of the width, from the left; values outside are clamped.
    float FillAmount();
    void SetFillAmount(float v);
};

}  // namespace Tollerby::Ui
