/*
 * Lets the base image add its vertices to the draw list, then shifts those vertices in proportion
 * to their place in the rectangle, which shears the picture.
 */
#include "ui/skewed_image.hpp"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_draw.hpp"

void SkewedImage::Populate(engine::ui::UiDrawContext& ctx) {
    engine::ui::DrawList& list = ctx.list();
    // Vertices below this index were in the list before this image and must stay where they are.
    const size_t first = list.vertices.size();
    engine::ui::Image::Populate(ctx);
    engine::ui::RectTransform* rt = rectTransform();
    if (!rt) return;
    // The rectangle in screen pixels, where the vertices are.
    const auto corners = rt->GetWorldCorners();
    const glm::vec2 lowerLeft(corners[0]);
    const float w = corners[3].x - corners[0].x, h = corners[1].y - corners[0].y;
    // Both sizes are divisors below; a flat rectangle keeps its unsheared vertices.
    if (w < 0.0001f || h < 0.0001f) return;
    const glm::vec2 pivot = rt->pivot();
    const float a = std::tan(glm::radians(skewX)), b = std::tan(glm::radians(skewY));
    for (size_t i = first; i < list.vertices.size(); ++i) {
        glm::vec2& p = list.vertices[i].position;
        const float fy = std::clamp((p.y - lowerLeft.y) / h, 0.0f, 1.0f);
        // Both fractions are taken before p moves, since each shift depends on the other axis.
        const float fx = std::clamp((p.x - lowerLeft.x) / w, 0.0f, 1.0f);
        p += glm::vec2(h * a * fy - h * a * pivot.x, w * b * fx - w * b * pivot.y);
    }
}
