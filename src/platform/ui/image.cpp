/*
 * Draws a sprite into a rectangle as quads or, for a radial fill, as a triangle fan. Populate
 * finds the colour, sprite and four corners, narrows the corners if the aspect ratio is to be
 * kept, and hands them to the code for the chosen type. Cuts are worked out as fractions from 0 to
 * 1 of the rectangle; Lerp2 turns these into positions and UvAt into texture coordinates, so a
 * rotated rectangle needs no special case.
 */
#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/ui_draw.hpp"

namespace engine::ui {

namespace {
// A point of the image rectangle given by fractions (0..1) along its two edges.
glm::vec2 Lerp2(const glm::vec2 c[4], float fx, float fy) {
    // The corners come in the order bottom-left, top-left, top-right, bottom-right.
    const glm::vec2 bottom = c[0] + (c[3] - c[0]) * fx;
    const glm::vec2 top = c[1] + (c[2] - c[1]) * fx;
    return bottom + (top - bottom) * fy;
}
glm::vec2 UvAt(glm::vec4 uv, float fx, float fy) {
    return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}
}  // namespace

std::shared_ptr<const Sprite> Image::resolvedSprite() {
    if (!resolvedOnce_ || resolvedName_ != sprite) {
        resolvedOnce_ = true;
        resolvedName_ = sprite;
        resolved_ = sprite.empty() ? nullptr : world().services().sprites().Find(sprite);
    }
    return resolved_ ? resolved_ : world().services().sprites().White();
}

void Image::Populate(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const glm::vec4 col = FinalColor(ctx);
    if (col.a <= 0.0f) return;
    // Must come before resolved_ is read below, since this call brings it up to date.
    const std::shared_ptr<const Sprite> sp = resolvedSprite();
    const std::array<glm::vec3, 4> w = rt->GetWorldCorners();
    glm::vec2 c[4] = {glm::vec2(w[0]), glm::vec2(w[1]), glm::vec2(w[2]), glm::vec2(w[3])};

    if (preserveAspect && resolved_ && sp->size.x > 0.0f && sp->size.y > 0.0f) {
        const Rect r = rt->rect();
        // A 200 by 100 rectangle and a square sprite give ra = 2, sa = 1 and k = 0.5. With the
        // pivot at 0.5 the image spans 0.25 to 0.75 of the width; with the pivot at 0 it sits at
        // the left edge.
        const float ra = r.width / std::max(r.height, 1e-6f), sa = sp->size.x / sp->size.y;
        float fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
        if (ra > sa) {
            const float k = sa / ra;
            fx0 = (1.0f - k) * rt->pivot().x;
            fx1 = fx0 + k;
        } else {
            const float k = ra / sa;
            fy0 = (1.0f - k) * rt->pivot().y;
            fy1 = fy0 + k;
        }
        const glm::vec2 n[4] = {Lerp2(c, fx0, fy0), Lerp2(c, fx0, fy1), Lerp2(c, fx1, fy1),
                                Lerp2(c, fx1, fy0)};
        // Copied only once all four are known, because Lerp2 reads every old corner.
        std::copy(n, n + 4, c);
    }
    switch (type) {
        case Type::Simple:
            ctx.AddQuad(sp->texture, c, sp->uv, col);
            break;
        case Type::Sliced:
            PopulateSliced(ctx, *sp, c, col);
            break;
        case Type::Filled:
            PopulateFilled(ctx, *sp, c, col);
            break;
    }
}

void Image::PopulateSliced(UiDrawContext& ctx, const Sprite& s, const glm::vec2 c[4], glm::vec4 col) {
    const Rect r = rectTransform()->rect();
    glm::vec4 b = s.border;
    // Without a border there is nothing to slice, and the sizes tested here are divisors below.
    if (b == glm::vec4(0.0f) || r.width <= 0.0f || r.height <= 0.0f || s.size.x <= 0.0f || s.size.y <= 0.0f) {
        ctx.AddQuad(s.texture, c, s.uv, col);
        return;
    }
    // Borders keep their size in canvas units; they shrink together when the rectangle is smaller.
    const float kx = std::min(1.0f, r.width / std::max(b.x + b.z, 1e-6f));
    // Each axis shrinks on its own. Borders of 30 and 30 in a height of 40 give 2/3, so each takes
    // 20 and the middle row vanishes.
    const float ky = std::min(1.0f, r.height / std::max(b.y + b.w, 1e-6f));
    const float xs[4] = {0.0f, b.x * kx / r.width, 1.0f - b.z * kx / r.width, 1.0f};
    const float ys[4] = {0.0f, b.y * ky / r.height, 1.0f - b.w * ky / r.height, 1.0f};
    // The texture cuts use the full border even when the drawn one shrank, so corner art is
    // squeezed, not cropped.
    const float us[4] = {0.0f, b.x / s.size.x, 1.0f - b.z / s.size.x, 1.0f};
    const float vs[4] = {0.0f, b.y / s.size.y, 1.0f - b.w / s.size.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops strips of no size: a side without a border, or a middle squeezed out.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec2 q[4] = {Lerp2(c, xs[i], ys[j]), Lerp2(c, xs[i], ys[j + 1]),
                                    Lerp2(c, xs[i + 1], ys[j + 1]), Lerp2(c, xs[i + 1], ys[j])};
            const glm::vec2 uv0 = UvAt(s.uv, us[i], vs[j]), uv1 = UvAt(s.uv, us[i + 1], vs[j + 1]);
            ctx.AddQuad(s.texture, q, {uv0.x, uv0.y, uv1.x, uv1.y}, col);
        }
}

void Image::PopulateFilled(UiDrawContext& ctx, const Sprite& s, const glm::vec2 c[4], glm::vec4 col) {
    const float f = fillAmount_;
    if (f <= 0.0f) return;
    if (fillMethod != FillMethod::Radial360) {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (fillMethod == FillMethod::Horizontal) {
            // Origin 1 fills from the right, or from the top for a vertical fill; other values
            // fill from the left or bottom.
            if (fillOrigin == 1)
                x0 = 1.0f - f;
            else
                x1 = f;
        } else {
            if (fillOrigin == 1)
                y0 = 1.0f - f;
            else
                y1 = f;
        }
        // The same fractions cut position and texture, so the sprite is uncovered, not stretched.
        const glm::vec2 q[4] = {Lerp2(c, x0, y0), Lerp2(c, x0, y1), Lerp2(c, x1, y1), Lerp2(c, x1, y0)};
        const glm::vec2 uv0 = UvAt(s.uv, x0, y0), uv1 = UvAt(s.uv, x1, y1);
        ctx.AddQuad(s.texture, q, {uv0.x, uv0.y, uv1.x, uv1.y}, col);
        return;
    }
    if (f >= 1.0f) {
        ctx.AddQuad(s.texture, c, s.uv, col);
        return;
    }
    // Radial: a fan from the centre, along the rectangle's edge, from the origin direction.
    // Angles are measured in the unit square, counter-clockwise from +x.
    constexpr float kPi = 3.14159265358979f;
    const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    const float a0 = starts[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 2.0f * kPi;
    auto edgePoint = [](float a) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Stretches the direction until its longer part is 0.5, which lands on the square's edge:
        // 45 degrees gives (1, 1). The longer part is at least about 0.7, so the divisor is never
        // zero.
        const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        return glm::vec2(0.5f) + d * k;
    };
    std::vector<glm::vec2> unit{glm::vec2(0.5f), edgePoint(a0)};
    // Corners sit at 45°, 135°, 225°, 315°; add those the sweep passes, in sweep order.
    std::vector<std::pair<float, glm::vec2>> corners;
    for (int k = 0; k < 4; ++k) {
        const float corner = kPi / 4 + float(k) * kPi / 2;
        // How far the sweep turns before reaching this corner, wrapped into one turn. Clockwise
        // from the bottom, the corner at 225 degrees gives -90 - 225 = -315, wrapped to 45; a
        // quarter fill sweeps 90 and so takes in that corner alone.
        float rel = dir > 0 ? corner - a0 : a0 - corner;
        while (rel < 0.0f) rel += 2.0f * kPi;
        while (rel >= 2.0f * kPi) rel -= 2.0f * kPi;
        if (rel < sweep) corners.emplace_back(rel, edgePoint(corner));
    }
    // The loop found the corners counter-clockwise from 45 degrees; the fan needs them in the
    // order the sweep meets them, or its triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rel, p] : corners) unit.push_back(p);
    unit.push_back(edgePoint(a0 + dir * sweep));
    std::vector<glm::vec2> pos, uv;
    for (glm::vec2 u : unit) {
        pos.push_back(Lerp2(c, u.x, u.y));
        uv.push_back(UvAt(s.uv, u.x, u.y));
    }
    // At least three points get here: the centre, the start and the end of the sweep.
    ctx.AddFan(s.texture, pos.data(), uv.data(), int(pos.size()), col);
}

}  // namespace engine::ui
