#pragma once
// Icons described as layers of simple shapes (content/Ui/Icons.json) and rasterised into one
// atlas texture at a chosen number of pixels per unit, with smooth (analytic) edges.
//
// One icon: {"size": [w, h], "border": [l, b, r, t], "shapes": [ ... ]}, units with y up.
// Shapes, each with "color" and optionally "color2" (a vertical gradient from color at the top
// to color2 at the bottom):
//   {"circle": [cx, cy, r]}            {"ring": [cx, cy, r, width]}
//   {"rect": [x, y, w, h]}             {"roundRect": [x, y, w, h, radius]}
//   {"polygon": [[x, y], ...]}         {"star": [cx, cy, outer, inner, points, degrees]}
//   {"line": [x1, y1, x2, y2, width]} (round caps)
// "cut": true makes a shape erase what is below it instead of painting.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/json.hpp"
#include "platform/ui/draw_list.hpp"

namespace engine::ui {

class IconAtlas {
public:
    struct Placement {
        glm::vec4 uv;
        glm::vec2 size;
        glm::vec4 border;
    };

    // Reads the icon descriptions; bad entries give one error line each and are left out.
    void Load(const Json& icons, const std::string& where);
    // Draws every icon into a new texture at `scale` pixels per unit.
    void Build(float scale);

    std::shared_ptr<Image2D> texture() const { return texture_; }
    const Placement* Find(const std::string& name) const;
    // A placement of plain white, for untextured rectangles.
    const Placement& white() const { return white_; }
    std::vector<std::string> names() const;

    struct Shape {
        enum class Kind { Circle, Ring, Rect, RoundRect, Polygon, Line } kind = Kind::Rect;
        std::vector<float> p;           // parameters in the order listed above
        std::vector<glm::vec2> points;  // polygon (and stars, turned into polygons)
        glm::vec4 color{1.0f}, color2{1.0f};
        bool gradient = false;
        bool cut = false;
    };

    struct Icon {
        glm::vec2 size{64.0f};
        glm::vec4 border{0.0f};
        std::vector<Shape> shapes;
    };

private:
    std::map<std::string, Icon> icons_;
    std::map<std::string, Placement> placements_;
    Placement white_{};
    std::shared_ptr<Image2D> texture_;
};

}  // namespace engine::ui
