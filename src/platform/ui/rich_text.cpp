/*
 * Turns marked-up text into runs of one style each, and cuts a string into emoji and other runs.
 * The parser walks the text once, holding the style in force and a stack of the styles to return
 * to; a tag is read, then applied to a copy of the style, and only if both succeed does the copy
 * take over. A tag that fails either step stays in the output as ordinary characters. Neither pass
 * keeps state between calls.
 */
#include "platform/ui/rich_text.hpp"

#include <cstdlib>

#include "platform/content/field_codec.hpp"

namespace engine::ui {

namespace {

struct Style {
    float scale = 1.0f;
    std::optional<float> absolute;
    std::optional<glm::vec4> color;
    bool bold = false;
    std::string link;
};

enum class TagKind { None, Size, Color, Bold, Link };

// Reads a tag starting at text[i] == '<'; returns its length or 0 when it is not a known tag.
size_t ReadTag(const std::string& t, size_t i, TagKind& kind, bool& closing, std::string& value) {
    const size_t end = t.find('>', i);
    if (end == std::string::npos) return 0;
    std::string body = t.substr(i + 1, end - i - 1);
    closing = !body.empty() && body[0] == '/';
    if (closing) body.erase(0, 1);
    const size_t eq = body.find('=');
    const std::string name = body.substr(0, eq);
    value = eq == std::string::npos ? std::string() : body.substr(eq + 1);
    if (name == "size")
        kind = TagKind::Size;
    else if (name == "color")
        kind = TagKind::Color;
    else if (name == "b")
        kind = TagKind::Bold;
    else if (name == "link")
        kind = TagKind::Link;
    else
        return 0;
    // Size, color and link mean nothing without a value, so "<size=>" is left as text, as is a
    // closing tag that carries one.
    if (!closing && kind != TagKind::Bold && value.empty()) return 0;
    if (closing && !value.empty()) return 0;
    return end - i + 1;
}

bool ApplyOpen(TagKind kind, const std::string& value, Style& s) {
    switch (kind) {
        case TagKind::Size: {
            char* endp = nullptr;
            const float v = std::strtof(value.c_str(), &endp);
            if (endp == value.c_str() || v <= 0.0f) return false;
            if (*endp == '%') {
                // Percentages multiply through nesting: 50% inside 50% gives a scale of 0.25. An
                // absolute size set further out is dropped, while an absolute size leaves the
                // scale as it was.
                s.scale *= v / 100.0f;
                s.absolute.reset();
            } else if (*endp == '\0') {
                s.absolute = v;
            } else {
                return false;
            }
            return true;
        }
        case TagKind::Color: {
            glm::vec4 c;
            if (!detail::ReadColorText(value, c)) return false;
            s.color = c;
            return true;
        }
        case TagKind::Bold:
            s.bold = true;
            return true;
        case TagKind::Link: {
            std::string id = value;
            // Quotes come off only as a matching pair; an id that is empty after that rejects the
            // tag.
            if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
                id = id.substr(1, id.size() - 2);
            if (id.empty()) return false;
            s.link = std::move(id);
            return true;
        }
        case TagKind::None:
            break;
    }
    return false;
}

}  // namespace

std::vector<TextSpan> ParseRichText(const std::string& text, bool richText) {
    std::vector<TextSpan> out;
    // Each entry holds an open tag's kind and the style from before it, which its closing tag
    // restores.
    std::vector<std::pair<TagKind, Style>> stack;
    Style cur;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        out.push_back({pending, cur.scale, cur.absolute, cur.color, cur.bold, cur.link});
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            TagKind kind = TagKind::None;
            bool closing = false;
            std::string value;
            if (const size_t n = ReadTag(text, i, kind, closing, value)) {
                Style next = cur;
                bool ok = true;
                if (closing) {
                    // Closes the innermost tag of its kind; a stray closing tag stays as text.
                    ok = false;
                    for (size_t k = stack.size(); k-- > 0;)
                        if (stack[k].first == kind) {
                            next = stack[k].second;
                            // Tags opened inside the closed one go with it: in
                            // "<b><size=20>x</b>y" the y is plain, and a later "</size>" finds no
                            // match and is shown.
                            stack.resize(k);
                            ok = true;
                            break;
                        }
                } else {
                    ok = ApplyOpen(kind, value, next);
                    if (ok) stack.emplace_back(kind, cur);
                }
                if (ok) {
                    // The pending text was written under the old style, so it must go out before
                    // cur changes.
                    flush();
                    cur = next;
                    i += n;
                    continue;
                }
            }
        }
        pending += text[i++];
    }
    flush();
    return out;
}

bool IsEmojiCodePoint(char32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || cp == 0x2B50 ||
           cp == 0x2B55 || (cp >= 0x231A && cp <= 0x231B) || (cp >= 0x23E9 && cp <= 0x23FA);
}

std::vector<TextRun> SplitEmojiRuns(const std::string& s, bool (*isEmoji)(char32_t)) {
    std::vector<TextRun> runs;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The UTF-8 lead byte gives the length; a byte that cannot lead counts as one, so the loop
        // still advances.
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        const bool joiner = cp == 0x200D || cp == 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF);
        bool emoji = isEmoji(cp);
        // Joiners, variation selectors and skin tones extend an emoji run, keeping a composed
        // emoji whole; after other text isEmoji alone decides.
        if (joiner && !runs.empty() && runs.back().emoji) emoji = true;
        if (runs.empty() || runs.back().emoji != emoji) runs.push_back({{}, emoji});
        // append stops at the end of the string, so a sequence cut short there adds just the bytes
        // present.
        runs.back().text.append(s, i, len);
        i += len;
    }
    return runs;
}

}  // namespace engine::ui
