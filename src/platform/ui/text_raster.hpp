#pragma once
// Laying out and rasterising a label with SDL2_ttf: rich-text spans, word wrapping, colour
// emoji drawn from the emoji font and scaled to the line, all into one texture per label.
//
// Fonts are named in content/Ui/Fonts.json (a name → regular and bold files, the default font
// and the emoji font). A name that is not there, or whose files are missing, gives one
// developer error line and the default font. Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/draw_list.hpp"

namespace engine::ui {

struct TextStyle {
    std::string font;
    float fontSize = 24.0f;  // canvas units
    bool richText = true;
    bool wrap = true;
    float wrapWidth = 0.0f;  // pixels; wrapping only when > 0
    float lineSpacing = 1.0f;
    float pixelScale = 1.0f;  // pixels per canvas unit
};

struct TextPiece {
    glm::vec2 position{0.0f};  // pixels from the block's top-left corner to the piece's top-left, y down
    glm::vec2 size{0.0f};      // pixels
    glm::vec4 uv{0.0f};        // in the label texture
    bool emoji = false;
    bool hasColor = false;  // a <color> tag: the label's colour is replaced (alpha still applies)
    glm::vec4 color{1.0f};
    int line = 0;
};

// Where a link's text lies: one box per word or space of it, the full height of its line.
struct LinkBox {
    glm::vec2 position{0.0f};  // pixels from the block's top-left corner, y down
    glm::vec2 size{0.0f};
    int line = 0;
    int link = 0;  // index into TextLayout::links
};

struct TextLayout {
    std::shared_ptr<Image2D> texture;  // null when there is nothing to draw
    std::vector<TextPiece> pieces;
    std::vector<std::string> links;  // the ids of <link> tags, each once
    std::vector<LinkBox> linkBoxes;
    std::vector<float> lineWidths;  // pixels
    glm::vec2 size{0.0f};           // pixels of the whole block
};

class FontLibrary;

// Lays out and draws `text` with the fonts of `fonts`; returns false (with an empty layout) when
// no font could be opened.
bool RasterizeText(FontLibrary& fonts, const std::string& text, const TextStyle& style, TextLayout& out);

}  // namespace engine::ui
