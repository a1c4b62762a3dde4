#pragma once
// A text label: a string drawn in a font, size and colour inside its rectangle, aligned in
// nine ways, wrapped at the rectangle's width or left on one line, with rich-text tags
// (see rich_text.hpp) and colour emoji. The label is rasterised at the screen's pixel size
// when its text, font, size, wrapping width or the canvas scale change, and never otherwise;
// colour and alignment changes cost nothing.

#include <memory>
#include <string>

#include "platform/ui/graphic.hpp"
#include "platform/ui/text_raster.hpp"

namespace engine::ui {

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8
    };

    std::string text;
    std::string font;  // empty: the default font
    float fontSize = 24.0f;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;  // false: lines run past the rectangle
    bool richText = true;
    float lineSpacing = 1.0f;

    Text() { SetRaycastTarget(false); }

    void SetText(const std::string& t) { text = t; }
    // The laid-out block's size in canvas units (lays the text out if needed).
    glm::vec2 preferredSize();
    // The id of the <link> under a screen point (see rich_text.hpp), or empty when the point is
    // on no link. Lays the text out if needed, at the scale it was last drawn.
    std::string LinkAt(glm::vec2 screenPoint);
    // The current label texture (for tests and tools); null before the first draw or when empty.
    const Image2D* texture() const { return layout_.texture.get(); }

    void Populate(UiDrawContext& ctx) override;

private:
    void Rebuild(float pixelScale);

    TextLayout layout_;
    // What the current texture was made from.
    std::string builtText_, builtFont_;
    float builtSize_ = -1.0f, builtWrap_ = -1.0f, builtScale_ = -1.0f, builtSpacing_ = -1.0f;
    bool builtRich_ = true, builtWrapOn_ = true;
};

}  // namespace engine::ui
