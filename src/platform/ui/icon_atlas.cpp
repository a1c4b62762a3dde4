/*
 * Turns JSON icon descriptions into one RGBA texture and a table saying where in it each icon
 * lies. Load only fills icons_; Build packs those icons into rows, paints each from its shapes and
 * replaces the texture, the placements and the white placement together. Until Build has run after
 * a Load, Find and texture() still answer from the previous build. Shapes are kept in icon units
 * with y up and become pixels only while painting, where a signed distance to each outline gives
 * the edge coverage. Row 0 of the texture is the bottom row, so nothing is flipped.
 */
#include "platform/ui/icon_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/content/content_read.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/log.hpp"

namespace engine::ui {

namespace {

constexpr int kPadding = 2;  // transparent pixels around each icon, so filtering never bleeds

// The count must match exactly. On failure `out` may hold the numbers read before the bad one, so
// callers must not use it.
bool ReadNumbers(const Json& j, size_t n, std::vector<float>& out) {
    if (!j.is_array() || j.size() != n) return false;
    out.clear();
    for (const Json& v : j) {
        float number = 0.0f;
        if (!NumberAsFloat(v, number)) return false;
        out.push_back(number);
    }
    return true;
}

// The codec's own message in `err` is dropped; ParseShape reports which colour key was bad.
bool ReadColor(const Json& j, glm::vec4& out) {
    FieldContext ctx;
    std::string err;
    return FieldCodec<glm::vec4>::Read(j, out, ctx, err);
}

// Gives points * 2 vertices, alternating outer and inner radius and running clockwise from the
// top. Five points make ten vertices 36 degrees apart, the first an outer one at 90 + degrees, so
// a positive angle turns the star counter-clockwise.
std::vector<glm::vec2> StarPoints(float cx, float cy, float outer, float inner, int points, float degrees) {
    std::vector<glm::vec2> pts;
    const float start = glm::radians(90.0f + degrees);
    for (int i = 0; i < points * 2; ++i) {
        const float a = start - float(i) * glm::pi<float>() / float(points);
        const float r = (i % 2 == 0) ? outer : inner;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return pts;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment, which is what makes line caps round. A
    // segment of no length would divide by zero, so it counts as the point `a`.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance in units: negative inside.
float Distance(const IconAtlas::Shape& s, glm::vec2 p) {
    using K = IconAtlas::Shape::Kind;
    const std::vector<float>& q = s.p;
    switch (s.kind) {
        case K::Circle:
            return glm::length(p - glm::vec2(q[0], q[1])) - q[2];
        case K::Ring:
            // The band is centred on the radius: radius 10 and width 4 cover 8 to 12, so a point
            // 13 from the centre is 3 - 2 = 1 unit outside.
            return std::abs(glm::length(p - glm::vec2(q[0], q[1])) - q[2]) - q[3] * 0.5f;
        case K::Rect:
        case K::RoundRect: {
            // A radius above half the shorter side would make the inner box below negative. For 20
            // by 10 with radius 8 it becomes 5, leaving h = (5, 0): a pill.
            const float r = s.kind == K::RoundRect ? std::min({q[4], q[2] * 0.5f, q[3] * 0.5f}) : 0.0f;
            const glm::vec2 c(q[0] + q[2] * 0.5f, q[1] + q[3] * 0.5f);
            const glm::vec2 h(q[2] * 0.5f - r, q[3] * 0.5f - r);
            const glm::vec2 d = glm::abs(p - c) - h;
            // The first term measures points beyond the inner box, the second is negative for
            // points within it; taking off r then grows that box outwards with round corners.
            return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - r;
        }
        case K::Line:
            return SegmentDistance(p, {q[0], q[1]}, {q[2], q[3]}) - q[4] * 0.5f;
        case K::Polygon: {
            const auto& v = s.points;
            float d = 1e9f;
            bool inside = false;
            // `j` trails `i` and starts at the last vertex, so the closing edge is covered without
            // repeating the first point.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                d = std::min(d, SegmentDistance(p, v[j], v[i]));
                // Each edge crossed by a ray towards +x flips `inside`, so areas an outline covers
                // twice come out as holes. A horizontal edge fails the first test, which also
                // keeps the division below away from zero.
                if (((v[i].y > p.y) != (v[j].y > p.y)) &&
                    (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
                    inside = !inside;
            }
            return inside ? -d : d;
        }
    }
    return 1e9f;
}

// Rough bounds of a shape, to skip pixels it cannot touch.
void ShapeBounds(const IconAtlas::Shape& s, glm::vec2& lo, glm::vec2& hi) {
    using K = IconAtlas::Shape::Kind;
    const std::vector<float>& q = s.p;
    switch (s.kind) {
        case K::Circle:
            lo = {q[0] - q[2], q[1] - q[2]};
            hi = {q[0] + q[2], q[1] + q[2]};
            break;
        case K::Ring:
            // The ring reaches only half its width past the radius; the full width is used here,
            // and for lines too, which merely costs a few more pixels tested.
            lo = {q[0] - q[2] - q[3], q[1] - q[2] - q[3]};
            hi = {q[0] + q[2] + q[3], q[1] + q[2] + q[3]};
            break;
        case K::Rect:
        case K::RoundRect:
            lo = {q[0], q[1]};
            hi = {q[0] + q[2], q[1] + q[3]};
            break;
        case K::Line:
            lo = glm::min(glm::vec2(q[0], q[1]), glm::vec2(q[2], q[3])) - q[4];
            hi = glm::max(glm::vec2(q[0], q[1]), glm::vec2(q[2], q[3])) + q[4];
            break;
        case K::Polygon:
            // Starts inside out, so the first vertex sets both corners.
            lo = glm::vec2(1e9f);
            hi = glm::vec2(-1e9f);
            for (glm::vec2 v : s.points) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            break;
    }
}

bool ParseShape(const Json& j, IconAtlas::Shape& s, std::string& err) {
    using K = IconAtlas::Shape::Kind;
    // The comma expression stores the message and then returns false; the same form is used for
    // the failures below.
    if (!j.is_object()) return err = "a shape must be an object", false;
    struct Kind {
        const char* key;
        K kind;
        size_t n;
    };
    static const Kind kinds[] = {{"circle", K::Circle, 3},
                                 {"ring", K::Ring, 4},
                                 {"rect", K::Rect, 4},
                                 {"roundRect", K::RoundRect, 5},
                                 {"line", K::Line, 5}};
    bool found = false;
    // There is no early exit: if a shape names several kinds, the last one checked wins, in table
    // order, then polygon, then star.
    for (const Kind& k : kinds)
        if (j.contains(k.key)) {
            if (!ReadNumbers(j[k.key], k.n, s.p))
                return err = std::string("'") + k.key + "' needs " + std::to_string(k.n) + " numbers", false;
            s.kind = k.kind;
            found = true;
        }
    if (j.contains("polygon")) {
        s.kind = K::Polygon;
        for (const Json& v : j["polygon"]) {
            std::vector<float> xy;
            if (!ReadNumbers(v, 2, xy)) return err = "'polygon' needs [x, y] points", false;
            s.points.emplace_back(xy[0], xy[1]);
        }
        if (s.points.size() < 3) return err = "'polygon' needs at least 3 points", false;
        found = true;
    }
    if (j.contains("star")) {
        std::vector<float> q;
        if (!ReadNumbers(j["star"], 6, q)) return err = "'star' needs 6 numbers", false;
        s.kind = K::Polygon;
        // The point count is cut to a whole number and raised to at least 2, so the outline has at
        // least four vertices and StarPoints never divides by zero.
        s.points = StarPoints(q[0], q[1], q[2], q[3], std::max(2, int(q[4])), q[5]);
        found = true;
    }
    if (!found) return err = "a shape needs one of circle, ring, rect, roundRect, polygon, star, line", false;
    if (j.contains("color") && !ReadColor(j["color"], s.color)) return err = "bad 'color'", false;
    s.color2 = s.color;
    if (j.contains("color2")) {
        if (!ReadColor(j["color2"], s.color2)) return err = "bad 'color2'", false;
        s.gradient = true;
    }
    // The type is tested first so that get<bool> below only meets a boolean.
    if (j.contains("cut") && !j["cut"].is_boolean()) return err = "'cut' should be true or false", false;
    s.cut = j.contains("cut") && j["cut"].get<bool>();
    return true;
}

// Paints one icon into `img` at (ox, oy) with `scale` pixels per unit.
void Paint(const IconAtlas::Icon& icon, float scale, Image2D& img, int ox, int oy, int w, int h) {
    std::vector<glm::vec4> px(size_t(w) * size_t(h), glm::vec4(0.0f));  // premultiplied while composing
    for (const IconAtlas::Shape& s : icon.shapes) {
        glm::vec2 lo(0.0f), hi(0.0f);
        ShapeBounds(s, lo, hi);
        // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
        // beyond the outline. Clamping to the icon's own w by h cell crops shapes that stick out,
        // so they can't paint over a neighbour in the atlas.
        const int x0 = std::max(0, int(std::floor(lo.x * scale)) - 1);
        const int y0 = std::max(0, int(std::floor(lo.y * scale)) - 1);
        const int x1 = std::min(w - 1, int(std::ceil(hi.x * scale)) + 1);
        const int y1 = std::min(h - 1, int(std::ceil(hi.y * scale)) + 1);
        for (int y = y0; y <= y1; ++y) {
            const float uy = (float(y) + 0.5f) / scale;
            glm::vec4 c = s.color;
            if (s.gradient && icon.size.y > 0.0f) {
                // The gradient runs over the icon's whole height, not the shape's: in a 64-unit
                // icon, a shape from 0 to 32 only gets t from 0 to 0.5, the half nearer color2.
                const float t = std::clamp(uy / icon.size.y, 0.0f, 1.0f);  // 1 at the top
                c = s.color2 + (s.color - s.color2) * t;
            }
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p((float(x) + 0.5f) / scale, uy);
                // Distance is turned into pixels, and coverage falls from 1 to 0 across one pixel
                // centred on the outline. At scale 2, a pixel centre 0.1 units outside gets 0.5 -
                // 0.2 = 0.3.
                const float cov = std::clamp(0.5f - Distance(s, p) * scale, 0.0f, 1.0f);
                if (cov <= 0.0f) continue;
                glm::vec4& d = px[size_t(y) * size_t(w) + size_t(x)];
                if (s.cut) {
                    // Scaling all four premultiplied channels lowers the opacity and keeps the
                    // colour. Only shapes listed earlier are erased; later ones paint over the
                    // hole.
                    d *= 1.0f - cov;
                } else {
                    const float a = c.a * cov;
                    d = glm::vec4(glm::vec3(c) * a, a) + d * (1.0f - a);
                }
            }
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec4 p = px[size_t(y) * size_t(w) + size_t(x)];
            // The texture stores straight colour, so alpha is divided out again. A fully
            // transparent pixel has no colour to recover and gets white.
            const glm::vec3 rgb = p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(1.0f);
            uint8_t* o = &img.rgba[(size_t(oy + y) * size_t(img.width) + size_t(ox + x)) * 4];
            o[0] = uint8_t(std::lround(std::clamp(rgb.r, 0.0f, 1.0f) * 255.0f));
            o[1] = uint8_t(std::lround(std::clamp(rgb.g, 0.0f, 1.0f) * 255.0f));
            o[2] = uint8_t(std::lround(std::clamp(rgb.b, 0.0f, 1.0f) * 255.0f));
            o[3] = uint8_t(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f));
        }
}

}  // namespace

// The old icons are dropped before the input is checked, so a malformed document leaves the list
// empty.
void IconAtlas::Load(const Json& json, const std::string& where) {
    icons_.clear();
    const Json* list = json.is_object() && json.contains("icons") ? &json["icons"] : nullptr;
    if (!list || !list->is_object()) {
        log::Error("{}: expected {{\"icons\": {{name: icon, ...}}}}", where);
        return;
    }
    for (const auto& [name, j] : list->items()) {
        Icon icon;
        std::vector<float> v;
        std::string err;
        // Once `ok` is false the later parts are skipped, so the first problem is the one
        // reported. A missing size or border keeps the default in Icon.
        bool ok = j.is_object();
        if (ok && j.contains("size")) {
            ok = ReadNumbers(j["size"], 2, v);
            if (ok)
                icon.size = {v[0], v[1]};
            else
                err = "'size' needs [w, h]";
        }
        if (ok && j.contains("border")) {
            ok = ReadNumbers(j["border"], 4, v);
            if (ok)
                icon.border = {v[0], v[1], v[2], v[3]};
            else
                err = "'border' needs [left, bottom, right, top]";
        }
        if (ok && j.contains("shapes") && j["shapes"].is_array()) {
            for (const Json& sj : j["shapes"]) {
                Shape s;
                if (!ParseShape(sj, s, err)) {
                    ok = false;
                    break;
                }
                icon.shapes.push_back(std::move(s));
            }
        }
        if (!ok) {
            // `err` is empty only when the entry itself was not an object.
            log::Error("{}: icon '{}': {}", where, name, err.empty() ? "malformed" : err);
            continue;
        }
        icons_[name] = std::move(icon);
    }
}

void IconAtlas::Build(float scale) {
    // Shelf packing, tallest first, into a fixed width.
    struct Item {
        // Both pointers lead into icons_, which must not change while Build runs.
        const std::string* name;
        const Icon* icon;
        int w, h, x = 0, y = 0;
    };
    std::vector<Item> items;
    for (const auto& [name, icon] : icons_)
        items.push_back(
            {&name, &icon, int(std::ceil(icon.size.x * scale)), int(std::ceil(icon.size.y * scale))});
    // The first icon on a shelf is then its tallest, which wastes little height, and items[0].h
    // below is the tallest of all.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });
    int width = 512;
    // The widest icon with its padding must fit an empty shelf, or moving to a new one would not
    // help.
    for (const Item& it : items) width = std::max(width, it.w + 2 * kPadding);
    // Widens a crowded atlas so it doesn't grow into a tall strip. Twenty icons 128 pixels high
    // give 4 * 20 * 128 * 128 = 1310720, more than 512 or 1024 squared, so the width stops at
    // 2048.
    while (width < 2048 && items.size() > 16 &&
           width * width < 4 * int(items.size()) * items[0].h * items[0].h)
        width *= 2;
    constexpr int kWhite = 4;
    // The first shelf starts after the white block's padded 8-pixel cell and is at least as high
    // as it.
    int x = kWhite + 2 * kPadding, y = 0, shelf = kWhite + 2 * kPadding;
    for (Item& it : items) {
        if (x + it.w + 2 * kPadding > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        it.x = x + kPadding;
        it.y = y + kPadding;
        x += it.w + 2 * kPadding;
        shelf = std::max(shelf, it.h + 2 * kPadding);
    }
    const int height = std::max(1, y + shelf);

    auto tex = std::make_shared<Image2D>();
    tex->width = width;
    tex->height = height;
    tex->rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // The new image carries on the old one's count, so the version rises with each rebuild.
    if (texture_) tex->version = texture_->version + 1;
    // The white block sits in the lower-left corner; its centre is sampled for plain quads.
    for (int py = kPadding; py < kPadding + kWhite; ++py)
        for (int px = kPadding; px < kPadding + kWhite; ++px)
            std::fill_n(&tex->rgba[(size_t(py) * size_t(width) + size_t(px)) * 4], 4, uint8_t(255));
    // The uv is a single spot two texels from each side of the block, so linear filtering there
    // reads only white.
    const float cx = (float(kPadding) + kWhite * 0.5f) / float(width);
    const float cy = (float(kPadding) + kWhite * 0.5f) / float(height);
    white_ = {{cx, cy, cx, cy}, {1.0f, 1.0f}, glm::vec4(0.0f)};

    // Pointers handed out by Find are dead from here on.
    placements_.clear();
    for (const Item& it : items) {
        Paint(*it.icon, scale, *tex, it.x, it.y, it.w, it.h);
        // The uv spans exactly the icon's size in units, which may end inside the last pixel.
        const float u0 = float(it.x) / float(width), v0 = float(it.y) / float(height);
        const float u1 = (float(it.x) + it.icon->size.x * scale) / float(width);
        const float v1 = (float(it.y) + it.icon->size.y * scale) / float(height);
        placements_[*it.name] = {{u0, v0, u1, v1}, it.icon->size, it.icon->border};
    }
    texture_ = std::move(tex);
}

// Null for an unknown name, and for an icon loaded since the last Build. The pointer is good until
// the next Build.
const IconAtlas::Placement* IconAtlas::Find(const std::string& name) const {
    auto it = placements_.find(name);
    return it == placements_.end() ? nullptr : &it->second;
}

// Sorted by name, as the map is. It lists loaded icons, even those not built yet.
std::vector<std::string> IconAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [n, i] : icons_) out.push_back(n);
    return out;
}

}  // namespace engine::ui
