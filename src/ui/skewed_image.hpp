#pragma once
// An image sheared into a parallelogram about its pivot: `skewX` degrees leans it sideways
// (the top moves right for positive angles), `skewY` degrees tilts it (the right side rises).
// SkewedImageRoot is the same image at the root of a skewed group.

#include "platform/ui/image.hpp"

class SkewedImage : public engine::ui::Image {
public:
    // ---- authored ----------------------------------------------------------------------------
    float skewX = 0.0f;
    float skewY = 0.0f;

    void Populate(engine::ui::UiDrawContext& ctx) override;
};

class SkewedImageRoot : public SkewedImage {};
