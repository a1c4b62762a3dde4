#pragma once
// A text that drifts by `anchoredSpeed` and fades out over `duration` seconds, then goes away
// (a "+25" over a tapped spot).

#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Tollerby::Ui {

class PopupText : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Text> text;
    float duration = 1.0f;
    glm::vec2 anchoredSpeed{0.0f, 80.0f};

    // ---- run-time ----------------------------------------------------------------------------
    double startTime = 0.0;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ui::RectTransform> rect_;
};

}  // namespace Tollerby::Ui
