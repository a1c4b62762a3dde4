#pragma once
// The UI draw list as the renderer draws it. A triangle whose texture lookups can only ever
// meet one colour (the stretched middle of a sliced panel, a plain quad without a texture) is
// drawn as that colour times its vertex colours, without sampling: a software rasteriser spends
// most of a panel's time filtering its texture. Draw order is kept where it matters: each
// command becomes runs of triangles drawn alike.
//
// An upright rectangle with its texture laid straight on it whose texels change along one axis
// only (the stretched edges of a sliced panel) is drawn as plain strips: between two texel
// centres a linear lookup is a straight blend of them, which vertex colours reproduce, and
// strips are cut only where that blend bends, so they stay wide (thin ones cost the rasteriser
// more than the lookups they save). Consecutive rectangles that do not overlap may be drawn in
// any order, so their plain parts and their textured ones are gathered into one run each; an
// overlapping one, or any other triangle, draws what was gathered first. Plain triangles that
// are fully transparent are left out, and so are the parts of a plain rectangle that opaque
// plain rectangles drawn after it cover (a backdrop under its cards).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gfx/render_device.hpp"
#include "platform/ui/draw_list.hpp"

namespace engine {

class UiBatch {
public:
    struct Run {
        size_t command = 0;  // index into the list's commands
        uint32_t firstIndex = 0, indexCount = 0;
        bool textured = true;  // false: plain colours, no texture lookups
        bool opaque = false;   // every vertex fully opaque (plain runs only): no blending needed
    };

    // Rebuilds vertices, indices and runs from the list.
    void Build(const ui::DrawList& list);

    const std::vector<GpuVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }
    // How many pixel rows of a width x height screen, counted from its top edge (or its bottom
    // one), opaque rectangles of the last list built cover from side to side: nothing drawn
    // there before the UI can show.
    int CoveredRows(int width, int height, bool fromTop) const;

private:
    // The one colour bilinear lookups over uv in [lo, hi] can return, if there is one.
    bool UniformColour(const ui::Image2D& image, const glm::vec2& lo, const glm::vec2& hi, uint32_t& rgba);
    // Whether those texels change along one axis only (0 x, 1 y), and the first texel across.
    bool AlongOneAxis(const ui::Image2D& image, const glm::vec2& lo, const glm::vec2& hi, int& axis,
                      int& other);
    // An upright rectangle, pixels [p0, p1] showing uv [uv0, uv1], as plain strips across axis k.
    void EmitStrips(const ui::Image2D& image, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                    uint32_t color, int k, int other);
    // Parts of rectangles wait, by kind (plain opaque, plain blended, textured), until they are
    // drawn together; a triangle of vertices in vertices_ joins the command's runs.
    void Defer(bool textured, bool opaque, uint32_t a, uint32_t b, uint32_t c);
    // Whether triangles t and t + 3 make an upright rectangle, pixels [p0, p1] (lowest first)
    // showing uv [uv0, uv1] with its texture laid straight on it, in one colour.
    static bool Upright(const ui::DrawList& list, uint32_t t, uint32_t end, glm::vec2& p0, glm::vec2& p1,
                        glm::vec2& uv0, glm::vec2& uv1);
    // A plain rectangle of one colour, less what opaque rectangles drawn after it hide.
    void EmitUncovered(size_t command, uint32_t t, glm::vec2 p0, glm::vec2 p1, uint32_t color);
    void Flush(size_t command);
    void Push(size_t command, bool textured, bool opaque, uint32_t a, uint32_t b, uint32_t c);

    struct Key {
        const ui::Image2D* image;
        uint64_t version;
        int x0, y0, x1, y1;
        bool operator==(const Key& o) const {
            return image == o.image && version == o.version && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 &&
                   y1 == o.y1;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.image) ^ (k.version * 0x9e3779b97f4a7c15ull);
            for (int v : {k.x0, k.y0, k.x1, k.y1}) h = h * 31 + static_cast<size_t>(v);
            return h;
        }
    };
    // Texel blocks already looked at: 1 + the colour when uniform, 0 when not.
    std::unordered_map<Key, uint64_t, KeyHash> uniform_;
    std::vector<GpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    struct Cover {
        size_t command;
        uint32_t triangle;
        glm::vec4 rect;  // x0, y0, x1, y1
    };
    std::vector<Cover> covers_;
    // Opaque upright rectangles drawn outside any clipping (x0, y0, x1, y1), for CoveredRows.
    std::vector<glm::vec4> opaqueRects_;
    bool clipped_ = false;  // the command being built clips its triangles
    std::vector<uint32_t> pending_[3];
    std::vector<glm::vec4> pendingRects_;  // x0, y0, x1, y1 of the rectangles waiting
};

}  // namespace engine
