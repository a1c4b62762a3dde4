/*
 * Walks each canvas's object tree and turns its graphics into vertices, indices and draw commands.
 * BuildDrawList lays out a canvas, then Walk goes down from its root, keeping inherited alpha,
 * clip and shine in one shared UiDrawContext that graphics read as they write. AddQuad and AddFan
 * first reserve indices in a command through CommandFor, then append the geometry. Walk restores
 * alpha and clip on the way out, so siblings don't affect each other.
 */
#include "platform/ui/ui_draw.hpp"

#include <algorithm>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/shine_effect.hpp"
#include "platform/ui/sprite.hpp"

namespace engine::ui {

// Call this before appending indices: a new command starts at the current end of the index list,
// and the caller must then append exactly `indices` entries. Only the last command can grow,
// because joining an earlier one would change the drawing order; textures A, B, A give three
// commands. The returned reference lasts until the next command is added.
DrawCommand& UiDrawContext::CommandFor(const std::shared_ptr<const Image2D>& texture, uint32_t indices) {
    auto& cmds = list_.commands;
    if (!cmds.empty()) {
        DrawCommand& last = cmds.back();
        if (last.texture == texture && last.clip == clip && (!clip || last.clipRect == clipRect)) {
            last.indexCount += indices;
            return last;
        }
    }
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.firstIndex = uint32_t(list_.indices.size());
    cmd.indexCount = indices;
    cmd.clip = clip;
    cmd.clipRect = clip ? clipRect : glm::vec4(0.0f);
    cmds.push_back(std::move(cmd));
    return cmds.back();
}

glm::vec4 UiDrawContext::ShineAt(glm::vec2 p) const {
    // No brightness means no shine, and an empty rectangle would divide by zero below.
    if (shine.z <= 0.0f || shineRect.z <= 0.0f || shineRect.w <= 0.0f) return glm::vec4(0.0f);
    const glm::vec2 local = (p - glm::vec2(shineRect.x, shineRect.y)) / glm::vec2(shineRect.z, shineRect.w);
    // The fourth value is the position along the diagonal: 0 at the lower-left corner, 1 at the
    // upper-right. For a rectangle at (100, 50) sized 200 by 100, the point (200, 100) gives (0.5
    // + 0.5) / 2 = 0.5.
    return {shine, (local.x + local.y) * 0.5f};
}

void UiDrawContext::AddQuad(const std::shared_ptr<const Image2D>& texture, const glm::vec2 corners[4],
                            glm::vec4 uv, glm::vec4 color) {
    // This test comes before CommandFor, so a dropped quad leaves no command claiming indices that
    // were not written. Bounds are used because the corners may be rotated.
    if (clip) {
        // Fully outside the clip rectangle: nothing to draw.
        glm::vec2 lo = corners[0], hi = corners[0];
        for (int i = 1; i < 4; ++i) {
            lo = glm::min(lo, corners[i]);
            hi = glm::max(hi, corners[i]);
        }
        if (hi.x < clipRect.x || hi.y < clipRect.y || lo.x > clipRect.x + clipRect.z ||
            lo.y > clipRect.y + clipRect.w)
            return;
    }
    CommandFor(texture, 6);
    const uint32_t base = uint32_t(list_.vertices.size());
    list_.vertices.push_back({corners[0], {uv.x, uv.y}, color, ShineAt(corners[0])});
    list_.vertices.push_back({corners[1], {uv.x, uv.w}, color, ShineAt(corners[1])});
    list_.vertices.push_back({corners[2], {uv.z, uv.w}, color, ShineAt(corners[2])});
    list_.vertices.push_back({corners[3], {uv.z, uv.y}, color, ShineAt(corners[3])});
    // Two triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8,
    // 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
}

void UiDrawContext::AddFan(const std::shared_ptr<const Image2D>& texture, const glm::vec2* positions,
                           const glm::vec2* uvs, int count, glm::vec4 color) {
    // Fewer than three points make no triangle, and count - 2 would not be a usable index count.
    if (count < 3) return;
    CommandFor(texture, uint32_t(count - 2) * 3);
    const uint32_t base = uint32_t(list_.vertices.size());
    for (int i = 0; i < count; ++i)
        list_.vertices.push_back({positions[i], uvs[i], color, ShineAt(positions[i])});
    for (int i = 1; i + 1 < count; ++i)
        for (uint32_t k : {0u, uint32_t(i), uint32_t(i + 1)}) list_.indices.push_back(base + k);
}

namespace {

// Rectangles are x, y, width, height. (0, 0, 100, 100) with (50, 50, 100, 100) gives (50, 50, 50,
// 50); disjoint ones get zero width or height instead of a negative size.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(SceneObject& o, UiDrawContext& ctx) {
    if (!o.activeInHierarchy()) return;
    const float alpha = ctx.alpha;
    const bool clip = ctx.clip;
    const glm::vec4 clipRect = ctx.clipRect;
    bool masks = false;
    // Groups are gathered in a pass of their own, so the final alpha is known before a graphic is
    // written, whatever the component order. A parent at 0.5 and a group at 0.5 give 0.25.
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = ComponentCast<CanvasGroup>(c.get()))
            ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
        else if (ComponentCast<RectMask>(c.get()))
            masks = true;
    }
    if (ctx.alpha > 0.0f) {
        const ShineEffect* shine = o.GetComponent<ShineEffect>();
        const RectTransform* shineRt =
            shine && shine->isActiveAndEnabled() ? o.GetComponent<RectTransform>() : nullptr;
        if (shineRt) {
            const auto w = shineRt->GetWorldCorners();
            glm::vec2 lo = glm::vec2(w[0]), hi = glm::vec2(w[0]);
            for (const glm::vec3& v : w) {
                lo = glm::min(lo, glm::vec2(v));
                hi = glm::max(hi, glm::vec2(v));
            }
            ctx.shineRect = glm::vec4(lo, hi - lo);
            const float width = std::max(shine->width, 0.01f);
            // 0 puts the band just before the lower-left corner, 1 just past the upper-right one.
            ctx.shine = {-width + shine->effectFactor * (1.0f + 2.0f * width), width,
                         std::max(shine->brightness, 0.0f)};
        }
        for (const auto& c : o.components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) g->Populate(ctx);
        // The shine belongs to this object's graphics, not to its children's.
        ctx.shine = glm::vec3(0.0f);
        // The mask takes effect after this object's own graphics, so it clips only the children.
        // Nested masks can only shrink the visible area.
        if (masks)
            if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
                const auto w = rt->GetWorldCorners();
                glm::vec2 lo = glm::vec2(w[0]), hi = glm::vec2(w[0]);
                for (const glm::vec3& v : w) {
                    lo = glm::min(lo, glm::vec2(v));
                    hi = glm::max(hi, glm::vec2(v));
                }
                const glm::vec4 r(lo, hi - lo);
                ctx.clipRect = ctx.clip ? Intersect(ctx.clipRect, r) : r;
                ctx.clip = true;
            }
        for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i), ctx);
    }
    ctx.alpha = alpha;
    ctx.clip = clip;
    ctx.clipRect = clipRect;
}

}  // namespace

void BuildDrawList(World& world, DrawList& out) {
    out.Clear();
    UiDrawContext ctx(out);
    for (Canvas* canvas : Canvas::CanvasesOf(world)) {
        // Layout must run before Walk, which reads world corners.
        canvas->Layout();
        ctx.pixelScale = canvas->scaleFactor();
        world.services().sprites().EnsurePixelScale(ctx.pixelScale);
        // The context is reused for all canvases, so each one starts opaque and unclipped.
        ctx.alpha = 1.0f;
        ctx.clip = false;
        Walk(canvas->sceneObject(), ctx);
    }
}

}  // namespace engine::ui
