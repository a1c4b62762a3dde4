#pragma once
// Rich-text markup of labels: <size=130%> (relative) or <size=40> (canvas units), <color=#rrggbb>
// or <color=#rrggbbaa>, <b>, and <link="id"> (or <link=id>) around text the player can click;
// each closed by </size>, </color>, </b>, </link>. Tags nest (a link inside a link: the inner
// one wins). Anything that is not one of these tags stays as literal text.

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {

struct TextSpan {
    std::string text;
    float sizeScale = 1.0f;             // multiplies the label's font size
    std::optional<float> absoluteSize;  // canvas units; wins over sizeScale
    std::optional<glm::vec4> color;     // none: the label's colour
    bool bold = false;
    std::string link;  // the link id around this text; empty: none
};

std::vector<TextSpan> ParseRichText(const std::string& text, bool richText);

// Splits text into runs of ordinary characters and of colour emoji (which need their own
// font); `isEmoji` decides per code point. Joiners and variation selectors stay with their emoji.
struct TextRun {
    std::string text;
    bool emoji = false;
};
std::vector<TextRun> SplitEmojiRuns(const std::string& text, bool (*isEmoji)(char32_t));
// Code points drawn from the colour emoji font.
bool IsEmojiCodePoint(char32_t cp);

}  // namespace engine::ui
