#pragma once
// The fonts of one world's content folder (content/Ui/Fonts.json): font files by name, regular
// and bold, and the colour emoji font, opened once per pixel size. A font the table does not
// name falls back to the default one, reported once per name. Main thread only.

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

    // An open font for the name at a pixel size; the default font when the name is unknown.
    TTF_Font* Get(const std::string& name, bool bold, int px);
    TTF_Font* Emoji();

private:
    std::string Existing(const Json& candidates) const;
    void Load();
    std::string FileFor(const std::string& name, bool bold);
    TTF_Font* Open(const std::string& file, int px);

    bool ttfReady_ = false;
    bool loaded_ = false;
    std::string contentDir_;
    std::string defaultName_ = "DejaVuSans";
    std::string emojiFile_;
    std::map<std::string, std::pair<std::string, std::string>> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace engine::ui
