#pragma once
// The small fill bar over a unit: it shows the progress of the unit's current timed task and
// hides itself while no task is under way (not started yet, or just completed).

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

class Bar : public engine::Component {
public:
    // Values at or below this, or at or above 1 minus it, hide the bar.
    static constexpr float kHiddenMargin = 0.001f;

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Image> fill;

    // ---- run-time ----------------------------------------------------------------------------
    // The bar's own rectangle, taken when the component is created (the layout moves it);
    // none when the bar is not on a UI object.
    engine::Ref<engine::ui::RectTransform> rt;

    // Clamps to 0 ... 1 and fills the image; the bar is shown exactly while the value lies
    // strictly between the two margins.
    void SetFillAmount(float value);
    float FillAmount() const;

protected:
    void Awake() override;

private:
    float value_ = 0.0f;
};

}  // namespace Tollerby::Ui
