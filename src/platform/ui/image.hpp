#pragma once
// A UI image: a tinted sprite over its rectangle that can be partly filled (progress bars,
// gauges, timers) or sliced (panels whose corners keep their size).
// Without a sprite, or with a sprite that does not exist, it draws a plain rectangle.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/ui/graphic.hpp"

namespace engine::ui {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    enum class FillOrigin { Origin0 = 0, Origin1 = 1, Origin2 = 2, Origin3 = 3 };

    std::string sprite;  // sprite name (see SpriteLibrary); empty: plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    // The sprite drawn (the white one for plain rectangles and missing sprites).
    std::shared_ptr<const Sprite> resolvedSprite();

    void Populate(UiDrawContext& ctx) override;

private:
    void PopulateSliced(UiDrawContext& ctx, const Sprite& s, const glm::vec2 c[4], glm::vec4 col);
    void PopulateFilled(UiDrawContext& ctx, const Sprite& s, const glm::vec2 c[4], glm::vec4 col);

    float fillAmount_ = 1.0f;
    std::string resolvedName_;
    std::shared_ptr<const Sprite> resolved_;
    bool resolvedOnce_ = false;
};

}  // namespace engine::ui
