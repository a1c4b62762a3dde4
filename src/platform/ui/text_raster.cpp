/*
 * Turns rich text into one label image plus the geometry needed to place and hit-test it. Spans
 * are cut into measured atoms, atoms are packed into lines by whole words, and the lines are
 * stacked to get the image size before anything is drawn. Each visible atom is then rendered by
 * SDL_ttf, copied into the image and recorded as a piece. Layout coordinates are pixels with y
 * down, while image rows and v run upwards, so the flip is made both in the copy and in the uv.
 */
#include "platform/ui/text_raster.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "platform/content/json.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/font_library.hpp"
#include "platform/ui/rich_text.hpp"

namespace engine::ui {

namespace {

// One piece of text in one style: a word part, a space or an emoji run.
struct Atom {
    std::string text;
    TTF_Font* font = nullptr;
    bool emoji = false, space = false, newline = false;
    bool hasColor = false;
    glm::vec4 color{1.0f};
    int width = 0, ascent = 0, descent = 0;  // pixels; descent is positive below the baseline
    int wordId = -1;                         // atoms of one word break together
    int link = -1;                           // index into TextLayout::links
};

// Takes the line height from the text font even for emoji, so an emoji does not make its line
// taller. Its width shrinks or grows by the same factor as its height: 136 by 128 in a 32 pixel
// line gives 136 * 32 / 128 = 34. When measuring fails the width stays 0 and the atom is not
// drawn.
void Measure(Atom& a, TTF_Font* emojiFont) {
    const int lineAscent = TTF_FontAscent(a.font), lineDescent = -TTF_FontDescent(a.font);
    a.ascent = lineAscent;
    a.descent = lineDescent;
    if (a.emoji) {
        int w = 0, h = 0;
        if (!emojiFont || TTF_SizeUTF8(emojiFont, a.text.c_str(), &w, &h) != 0 || h <= 0) {
            a.width = 0;
            return;
        }
        const int lineH = lineAscent + lineDescent;
        a.width = int(std::lround(double(w) * lineH / h));
        return;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(a.font, a.text.c_str(), &w, &h) == 0) a.width = w;
}

// Takes ownership of the surface: the caller must use and free the returned one, as the one passed
// in may already be freed. Blit reads four-byte pixels with alpha in the top byte, which this
// format provides. Null stays null, and a failed conversion gives null.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// Copies a rendered surface into the label image at (x, yTop) (y down from the image's top),
// scaled to w × h pixels; glyph runs keep only their coverage, emoji their colours (only into
// an image of four bytes a texel).
void Blit(SDL_Surface* s, Image2D& img, int x, int yTop, int w, int h, bool keepColor) {
    if (!s || w <= 0 || h <= 0) return;
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    const bool scale = w != s->w || h != s->h;
    for (int dy = 0; dy < h; ++dy) {
        const int iy = yTop + dy;
        if (iy < 0 || iy >= img.height) continue;
        const int row = img.height - 1 - iy;  // the image runs bottom to top
        for (int dx = 0; dx < w; ++dx) {
            const int ix = x + dx;
            if (ix < 0 || ix >= img.width) continue;
            float c[4] = {0, 0, 0, 0};  // a, r, g, b (premultiplied while sampling)
            if (!scale) {
                const uint32_t p =
                    *reinterpret_cast<const uint32_t*>(px + size_t(dy) * size_t(s->pitch) + size_t(dx) * 4);
                const float a = float(p >> 24) / 255.0f;
                c[0] = a;
                c[1] = float((p >> 16) & 255) / 255.0f * a;
                c[2] = float((p >> 8) & 255) / 255.0f * a;
                c[3] = float(p & 255) / 255.0f * a;
            } else {
                // Box filter over the source pixels this target pixel covers (downscaling emoji).
                const float sx0 = float(dx) * float(s->w) / float(w),
                            sx1 = float(dx + 1) * float(s->w) / float(w);
                const float sy0 = float(dy) * float(s->h) / float(h),
                            sy1 = float(dy + 1) * float(s->h) / float(h);
                int n = 0;
                // The bound of at least one step keeps a source pixel for each target pixel when
                // enlarging. Going from 128 rows to 32, target row 1 averages source rows 4 to 7.
                for (int sy = int(sy0); sy < std::max(int(sy0) + 1, int(std::ceil(sy1))) && sy < s->h; ++sy)
                    for (int sx = int(sx0); sx < std::max(int(sx0) + 1, int(std::ceil(sx1))) && sx < s->w;
                         ++sx) {
                        const uint32_t p = *reinterpret_cast<const uint32_t*>(
                            px + size_t(sy) * size_t(s->pitch) + size_t(sx) * 4);
                        // Colours are weighted by alpha, so clear pixels add nothing to the
                        // average colour.
                        const float a = float(p >> 24) / 255.0f;
                        c[0] += a;
                        c[1] += float((p >> 16) & 255) / 255.0f * a;
                        c[2] += float((p >> 8) & 255) / 255.0f * a;
                        c[3] += float(p & 255) / 255.0f * a;
                        ++n;
                    }
                for (float& v : c) v /= float(std::max(n, 1));
            }
            const size_t i = size_t(row) * size_t(img.width) + size_t(ix);
            if (img.rgba.empty()) {  // white glyphs: coverage only
                // Composited over what is already there, so overlapping glyphs build up without
                // exceeding full coverage: 0.5 over 0.5 gives 0.75.
                const float a = std::min(1.0f, c[0] + float(img.alpha[i]) / 255.0f * (1.0f - c[0]));
                img.alpha[i] = uint8_t(std::lround(a * 255.0f));
                continue;
            }
            uint8_t* o = &img.rgba[i * 4];
            const float a = std::min(1.0f, c[0] + float(o[3]) / 255.0f * (1.0f - c[0]));
            // Divides the alpha weighting out again, as the image stores plain colour beside
            // alpha. Where the emoji pixel is clear, the colour already there is kept.
            if (keepColor && c[0] > 0.0f) {
                o[0] = uint8_t(std::lround(std::clamp(c[1] / c[0], 0.0f, 1.0f) * 255.0f));
                o[1] = uint8_t(std::lround(std::clamp(c[2] / c[0], 0.0f, 1.0f) * 255.0f));
                o[2] = uint8_t(std::lround(std::clamp(c[3] / c[0], 0.0f, 1.0f) * 255.0f));
            } else if (!keepColor) {
                o[0] = o[1] = o[2] = 255;
            }
            o[3] = uint8_t(std::lround(a * 255.0f));
        }
    }
    SDL_UnlockSurface(s);
}

}  // namespace

bool RasterizeText(FontLibrary& lib, const std::string& text, const TextStyle& style, TextLayout& out) {
    // Drops the links, boxes and widths of the previous text, so the early returns below leave
    // nothing stale.
    out = TextLayout{};
    lib.BeginLabel();  // every font asked for below stays open until this label is drawn
    TTF_Font* emojiFont = lib.Emoji();
    const float ps = style.pixelScale > 0.0f ? style.pixelScale : 1.0f;

    // 1. Spans → atoms (words split at spaces and newlines, emoji runs apart).
    std::vector<Atom> atoms;
    // Moves on at spaces and newlines, not at spans: a tag in the middle of a word leaves the
    // number unchanged, so both halves wrap together.
    int word = 0;
    bool anyFont = false;
    for (const TextSpan& span : ParseRichText(text, style.richText)) {
        // An absolute size replaces the label's own. Otherwise a label of 24 units with a span
        // scale of 1.5 at 2 pixels per unit asks for size 72.
        const float units = span.absoluteSize ? *span.absoluteSize : style.fontSize * span.sizeScale;
        TTF_Font* font = lib.Get(style.font, span.bold, int(std::lround(units * ps)));
        if (!font) continue;
        anyFont = true;
        int link = -1;
        if (!span.link.empty()) {
            // Spans with the same link id share one index, so a link split by other tags is still
            // one link.
            const auto it = std::find(out.links.begin(), out.links.end(), span.link);
            link = int(it - out.links.begin());
            if (it == out.links.end()) out.links.push_back(span.link);
        }
        auto push = [&](std::string t, bool emoji, bool space, bool newline) {
            Atom a;
            a.text = std::move(t);
            a.font = font;
            a.emoji = emoji;
            a.space = space;
            a.newline = newline;
            a.hasColor = span.color.has_value();
            if (span.color) a.color = *span.color;
            a.wordId = (space || newline) ? -1 : word;
            a.link = link;
            Measure(a, emojiFont);
            atoms.push_back(std::move(a));
        };
        std::string chunk;
        auto flushChunk = [&] {
            if (chunk.empty()) return;
            for (TextRun& r : SplitEmojiRuns(chunk, [](char32_t cp) { return IsEmojiCodePoint(cp); }))
                push(std::move(r.text), r.emoji && emojiFont, false, false);
            chunk.clear();
        };
        for (char c : span.text) {
            if (c == ' ' || c == '\n') {
                // The pending word must be pushed before the counter moves, or it would carry the
                // next word's number.
                flushChunk();
                ++word;
                push(c == ' ' ? " " : "", false, c == ' ', c == '\n');
            } else {
                chunk += c;
            }
        }
        // The end of a span ends the chunk, because the style may change, but it does not end the
        // word.
        flushChunk();
    }
    if (!anyFont) return !text.empty() ? false : true;

    // 2. Lines: a word that does not fit moves to the next line; spaces at a break vanish.
    struct Placed {
        size_t atom;
        int x;
    };
    struct Line {
        std::vector<Placed> items;
        int width = 0, ascent = 0, descent = 0;
    };
    std::vector<Line> lines(1);
    const int limit = style.wrap && style.wrapWidth > 0.0f ? int(std::floor(style.wrapWidth + 0.5f)) : 0;
    int x = 0;
    for (size_t i = 0; i < atoms.size();) {
        const Atom& a = atoms[i];
        if (a.newline) {
            // The newline has no width, but it gives an otherwise empty line the height of its
            // font.
            lines.back().ascent = std::max(lines.back().ascent, a.ascent);
            lines.back().descent = std::max(lines.back().descent, a.descent);
            lines.emplace_back();
            x = 0;
            ++i;
            continue;
        }
        if (a.space) {
            // Spaces at the start of a line are dropped, including those at the start of the text.
            if (x > 0) {
                lines.back().items.push_back({i, x});
                x += a.width;
            }
            ++i;
            continue;
        }
        // Gathers the atoms of one word, which may differ in font or be emoji, so that they move
        // as a unit.
        size_t j = i;
        int w = 0;
        while (j < atoms.size() && atoms[j].wordId == a.wordId) w += atoms[j++].width;
        // With a limit of 100, a 50 pixel word at x 60 would end at 110 and moves down. A word
        // wider than the limit is not split: at x 0 it stays and runs past.
        if (limit > 0 && x > 0 && x + w > limit) {
            // Trailing spaces do not count towards the finished line.
            while (!lines.back().items.empty() && atoms[lines.back().items.back().atom].space)
                lines.back().items.pop_back();
            lines.emplace_back();
            x = 0;
        }
        for (size_t k = i; k < j; ++k) {
            lines.back().items.push_back({k, x});
            x += atoms[k].width;
        }
        i = j;
    }
    int maxW = 0, totalH = 0;
    TTF_Font* baseFont = lib.Get(style.font, false, int(std::lround(style.fontSize * ps)));
    for (Line& l : lines) {
        l.width = 0;
        for (const Placed& p : l.items) {
            const Atom& a = atoms[p.atom];
            l.ascent = std::max(l.ascent, a.ascent);
            l.descent = std::max(l.descent, a.descent);
            // Spaces do not extend the width, so trailing ones do not shift centred or
            // right-aligned lines.
            if (!a.space) l.width = std::max(l.width, p.x + a.width);
        }
        // A line without atoms, such as the one after a final newline, borrows the height of the
        // label's plain font.
        if (l.ascent + l.descent == 0 && baseFont) {
            l.ascent = TTF_FontAscent(baseFont);
            l.descent = -TTF_FontDescent(baseFont);
        }
        maxW = std::max(maxW, l.width);
    }
    std::vector<int> tops;
    for (size_t i = 0; i < lines.size(); ++i) {
        tops.push_back(totalH);
        const int h = lines[i].ascent + lines[i].descent;
        // Spacing applies between lines, not below the last: two 20 pixel lines at 1.5 give 30 +
        // 20 = 50, with tops at 0 and 30.
        totalH += i + 1 < lines.size() ? int(std::lround(h * style.lineSpacing)) : h;
    }
    for (const Line& l : lines) out.lineWidths.push_back(float(l.width));
    out.size = {float(maxW), float(totalH)};
    // Nothing visible, for example only spaces: the sizes are kept and the texture stays null.
    if (maxW <= 0 || totalH <= 0) return true;

    // 3. Draw every visible atom at its place.
    // Glyphs are white and differ in coverage only: a label without emoji keeps one byte a texel.
    const bool colour = std::any_of(atoms.begin(), atoms.end(), [](const Atom& a) { return a.emoji; });
    auto img = std::make_shared<Image2D>();
    img->width = maxW;
    img->height = totalH;
    if (colour)
        img->rgba.assign(size_t(maxW) * size_t(totalH) * 4, 0);
    else
        img->alpha.assign(size_t(maxW) * size_t(totalH), 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        for (const Placed& p : l.items) {
            const Atom& a = atoms[p.atom];
            // Recorded before spaces are skipped, so the gap between two words of a link can be
            // hit too.
            if (a.link >= 0 && a.width > 0)
                out.linkBoxes.push_back({{float(p.x), float(tops[li])},
                                         {float(a.width), float(l.ascent + l.descent)},
                                         int(li),
                                         a.link});
            if (a.space || a.width <= 0) continue;
            // Lowers a smaller font to the shared baseline: an ascent of 20 in a line with 30
            // starts 10 pixels down.
            const int top = tops[li] + (l.ascent - a.ascent);
            const int h = a.ascent + a.descent;
            SDL_Surface* s = nullptr;
            if (a.emoji)
                s = ToArgb(TTF_RenderUTF8_Blended(emojiFont, a.text.c_str(), SDL_Color{255, 255, 255, 255}));
            else
                s = ToArgb(TTF_RenderUTF8_Blended(a.font, a.text.c_str(), SDL_Color{255, 255, 255, 255}));
            if (!s) continue;
            // Emoji are scaled to the measured size, while text is copied one to one.
            const int w = a.emoji ? a.width : s->w;
            const int hh = a.emoji ? h : s->h;
            Blit(s, *img, p.x, top, w, hh, a.emoji);
            SDL_FreeSurface(s);
            TextPiece piece;
            piece.position = {float(p.x), float(top)};
            piece.size = {float(w), float(hh)};
            // v counts from the bottom: in an image 40 pixels high, top 10 and height 20 give v1
            // 0.75 and v0 0.25.
            const float v1 = 1.0f - float(top) / float(totalH), v0 = 1.0f - float(top + hh) / float(totalH);
            piece.uv = {float(p.x) / float(maxW), v0, float(p.x + w) / float(maxW), v1};
            piece.emoji = a.emoji;
            piece.hasColor = a.hasColor;
            piece.color = a.color;
            piece.line = int(li);
            out.pieces.push_back(piece);
        }
    }
    out.texture = std::move(img);
    return true;
}

}  // namespace engine::ui
