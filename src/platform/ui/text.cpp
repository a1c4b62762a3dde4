/*
 * Keeps a rasterised copy of a label's text and turns it into textured quads. Rebuild refreshes
 * the layout when one of its inputs has changed; the size query, the link hit test and the drawing
 * call it before they use the layout. The layout is in pixels with y down, the rectangle in canvas
 * units with y up, so positions are divided by the pixel scale and measured down from the top of
 * the block.
 */
#include "platform/ui/text.hpp"

#include <cmath>
#include <glm/mat4x4.hpp>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_draw.hpp"

namespace engine::ui {

void Text::Rebuild(float pixelScale) {
    const RectTransform* rt = rectTransform();
    // Without wrapping the width is recorded as 0, so resizing the rectangle does not force a new
    // raster.
    const float wrapPx = (wrap && rt) ? rt->rect().width * pixelScale : 0.0f;
    if (text == builtText_ && font == builtFont_ && fontSize == builtSize_ && wrapPx == builtWrap_ &&
        pixelScale == builtScale_ && lineSpacing == builtSpacing_ && richText == builtRich_ &&
        wrap == builtWrapOn_)
        return;
    builtText_ = text;
    builtFont_ = font;
    builtSize_ = fontSize;
    builtWrap_ = wrapPx;
    builtScale_ = pixelScale;
    builtSpacing_ = lineSpacing;
    builtRich_ = richText;
    builtWrapOn_ = wrap;
    TextStyle style;
    style.font = font;
    style.fontSize = fontSize;
    style.richText = richText;
    style.wrap = wrap;
    style.wrapWidth = wrapPx;
    style.lineSpacing = lineSpacing;
    style.pixelScale = pixelScale;
    RasterizeText(world().services().fonts(), text, style, layout_);
}

glm::vec2 Text::preferredSize() {
    const Canvas* c = canvas();
    const float ps = c ? c->scaleFactor() : 1.0f;
    Rebuild(ps);
    return layout_.size / ps;
}

std::string Text::LinkAt(glm::vec2 screenPoint) {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    // The built scale is -1 until the first layout. After that it is reused, so a hit test does
    // not redraw the label at another scale.
    if (builtScale_ <= 0.0f) {
        const Canvas* c = canvas();
        Rebuild(c ? c->scaleFactor() : 1.0f);
    } else {
        Rebuild(builtScale_);
    }
    if (layout_.linkBoxes.empty()) return {};
    const float ps = builtScale_ > 0.0f ? builtScale_ : 1.0f;
    const glm::vec3 local = transform().InverseTransformPoint(glm::vec3(screenPoint, 0.0f));
    // The same placement as Populate, run backwards: from the label's local space to pixels of
    // the laid-out block (y down from its top-left corner).
    const Rect r = rt->rect();
    const int a = static_cast<int>(alignment);
    // The enum is numbered row by row: MiddleRight is 5, which gives column 2 and row 1.
    const int col = a % 3, row = a / 3;
    const float blockH = layout_.size.y / ps;
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockH) * 0.5f : r.y + blockH;
    const float py = (top - local.y) * ps;
    for (const LinkBox& box : layout_.linkBoxes) {
        // Lines are aligned one by one, so the x of a box counts from the left edge of its own
        // line.
        const float lineW = layout_.lineWidths[size_t(box.line)] / ps;
        const float left = col == 0 ? r.x : col == 1 ? r.x + (r.width - lineW) * 0.5f : r.x + r.width - lineW;
        const float px = (local.x - left) * ps;
        // Half-open ranges give a point on the shared edge of two neighbouring boxes to just one
        // of them.
        if (px >= box.position.x && px < box.position.x + box.size.x && py >= box.position.y &&
            py < box.position.y + box.size.y)
            return layout_.links[size_t(box.link)];
    }
    return {};
}

void Text::Populate(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float ps = ctx.pixelScale > 0.0f ? ctx.pixelScale : 1.0f;
    Rebuild(ps);
    if (!layout_.texture || layout_.pieces.empty()) return;
    const glm::vec4 base = FinalColor(ctx);
    if (base.a <= 0.0f) return;

    const Rect r = rt->rect();
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;
    // With r.y 0, a height of 100 and a block 40 high, the top lies at 100, 70 or 40 for the
    // upper, middle and lower row.
    const float blockH = layout_.size.y / ps;
    // Top of the block in local units (y up).
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockH) * 0.5f : r.y + blockH;
    const glm::mat4& m = transform().localToWorldMatrix();
    // Snap the block to whole pixels when the label is not rotated, so glyphs stay sharp.
    glm::vec2 snap(0.0f);
    if (m[0][1] == 0.0f && m[1][0] == 0.0f) {
        // One offset, taken from the rectangle's left edge and the top of the block, moves the
        // whole label: an x of 10.3 is shifted by -0.3, and the pieces keep their spacing.
        const glm::vec4 w = m * glm::vec4(r.x, top, 0.0f, 1.0f);
        snap = glm::vec2(std::round(w.x) - w.x, std::round(w.y) - w.y);
    }
    for (const TextPiece& p : layout_.pieces) {
        const float lineW = layout_.lineWidths[size_t(p.line)] / ps;
        const float left = col == 0 ? r.x : col == 1 ? r.x + (r.width - lineW) * 0.5f : r.x + r.width - lineW;
        const float x0 = left + p.position.x / ps, x1 = x0 + p.size.x / ps;
        const float y1 = top - p.position.y / ps, y0 = y1 - p.size.y / ps;
        glm::vec2 c[4];
        const glm::vec2 local[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (int i = 0; i < 4; ++i) c[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f)) + snap;
        // Emoji bring their own colours, so only the label's alpha applies to them. A tagged
        // colour replaces the label's, but the alphas multiply: 0.5 on a label at 0.8 gives 0.4.
        glm::vec4 colr = base;
        if (p.emoji)
            colr = glm::vec4(1.0f, 1.0f, 1.0f, base.a);
        else if (p.hasColor)
            colr = glm::vec4(glm::vec3(p.color), p.color.a * base.a);
        ctx.AddQuad(layout_.texture, c, p.uv, colr);
    }
}

}  // namespace engine::ui
