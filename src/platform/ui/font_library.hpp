#pragma once
// The fonts of one world's content folder (content/Ui/Fonts.json): font files by name, regular
// and bold, and the colour emoji font, opened once per pixel size. A font the table does not
// name falls back to the default one, reported once per name. Main thread only.
//
// An open font costs about 85 KB (its tables, hinting state and glyph cache) and the HUD asks
// for some 35 sizes over a run, most of them now and then: only the kKeptOpen fonts used last
// stay open, and one closed is opened again when asked for. A label is laid out and drawn with
// the fonts it asked for since its BeginLabel, so those are never closed before the next one.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/content/json.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

// The colour emoji font has bitmaps of this size only.
inline constexpr int kEmojiNativeSize = 109;

class FontLibrary {
public:
    explicit FontLibrary(std::string contentDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static constexpr size_t kKeptOpen = 8;

    // Starts a label: the fonts returned from here on stay open until the next call. What the
    // label before needed beyond kKeptOpen is closed.
    void BeginLabel();
    // An open font for the name at a pixel size; the default font when the name is unknown.
    TTF_Font* Get(const std::string& name, bool bold, int px);
    TTF_Font* Emoji();
    // Fonts open now, and fonts opened so far (for tests and tools).
    size_t openCount() const { return fonts_.size(); }
    size_t openings() const { return openings_; }

private:
    std::string Existing(const Json& candidates) const;
    void Load();
    std::string FileFor(const std::string& name, bool bold);
    TTF_Font* Open(const std::string& file, int px);
    // Closes the fonts used longest ago that the current label has not used, until at most
    // `keep` are open.
    void CloseUnused(size_t keep);

    bool ttfReady_ = false;
    bool loaded_ = false;
    std::string contentDir_;
    std::string defaultName_ = "DejaVuSans";
    std::string emojiFile_;
    std::map<std::string, std::pair<std::string, std::string>> files_;
    struct OpenFont {
        TTF_Font* font = nullptr;  // null: the file could not be opened (reported once)
        uint64_t lastLabel = 0;    // the label that used it last
        uint64_t lastUse = 0;      // the use before all others that asked later
    };
    std::map<std::pair<std::string, int>, OpenFont> fonts_;
    uint64_t label_ = 0, uses_ = 0;
    size_t openings_ = 0;
    std::set<std::string> reported_;
    std::set<std::string> failed_;  // font files that could not be opened, reported once each
};

}  // namespace engine::ui
