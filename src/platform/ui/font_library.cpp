/*
 * Finds font files by name and opens them through SDL_ttf on demand, keeping few open. Load reads
 * the table once, at the first Get or Emoji, and resolves entries to files that exist; FileFor
 * picks one by name and weight, and Open serves it from fonts_, keyed by file and pixel size. Each
 * entry is stamped with the label and the use that last asked for it, and CloseUnused goes by
 * those stamps. BeginLabel must therefore come before a label's first request.
 */
#include "platform/ui/font_library.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/content/content_read.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine::ui {

// TTF_Init and TTF_Quit count: every library opens and closes its own use.
FontLibrary::FontLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {
    ttfReady_ = TTF_Init() == 0;
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit, which may shut down the library they rely on.
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(const std::string& name, bool bold, int px) {
    Load();
    const std::string file = FileFor(name.empty() ? defaultName_ : name, bold);
    return Open(file, px);
}

TTF_Font* FontLibrary::Emoji() {
    Load();
    if (emojiFile_.empty()) return nullptr;
    return Open(emojiFile_, kEmojiNativeSize);
}

// Takes one path or an array of them and returns the first that exists, so the order in the table
// is the order of preference. Relative paths are looked up under the content folder; an empty
// result means none was found.
std::string FontLibrary::Existing(const Json& candidates) const {
    std::vector<std::string> list;
    if (candidates.is_string())
        list.push_back(candidates.get<std::string>());
    else if (candidates.is_array())
        for (const Json& c : candidates)
            if (c.is_string()) list.push_back(c.get<std::string>());
    for (const std::string& c : list) {
        const std::string path = c.empty() || c[0] == '/' ? c : contentDir_ + "/" + c;
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

void FontLibrary::Load() {
    if (loaded_) return;
    // Set before reading, so a table that cannot be read is reported once and not at every
    // request.
    loaded_ = true;
    files_.clear();
    emojiFile_.clear();
    const std::string table = (contentDir_.empty() ? DefaultContentDir() : contentDir_) + "/Ui/Fonts.json";
    // Existing builds relative paths on contentDir_, so the default must be stored before entries
    // are resolved.
    if (contentDir_.empty()) contentDir_ = DefaultContentDir();
    std::string err;
    const auto json = ReadJsonFile(table, &err);
    if (!json || !json->is_object()) {
        log::Error("{}: {}; text cannot be drawn", table, err.empty() ? "not a font table" : err);
        return;
    }
    defaultName_ = ReadMemberOr(*json, "default", std::string("DejaVuSans"), table);
    if (json->contains("fonts") && (*json)["fonts"].is_object())
        for (const auto& [name, entry] : (*json)["fonts"].items()) {
            if (!entry.is_object()) continue;
            const std::string regular =
                entry.contains("regular") ? Existing(entry["regular"]) : std::string();
            const std::string bold = entry.contains("bold") ? Existing(entry["bold"]) : std::string();
            if (regular.empty()) continue;  // reported when the font is asked for
            // Without a bold file the regular one stands in, so neither half of the pair is empty.
            files_[name] = {regular, bold.empty() ? regular : bold};
        }
    if (json->contains("emoji")) emojiFile_ = Existing((*json)["emoji"]);
    if (emojiFile_.empty()) log::Error("{}: the colour emoji font is missing; emoji are left out", table);
    if (!files_.count(defaultName_))
        log::Error("{}: the default font '{}' is missing; text cannot be drawn", table, defaultName_);
}

std::string FontLibrary::FileFor(const std::string& name, bool bold) {
    auto it = files_.find(name);
    if (it == files_.end()) {
        // insert reports true only for a name not seen before. A missing default font was already
        // logged by Load.
        if (reported_.insert(name).second && name != defaultName_)
            log::Error(
                "font '{}' not found (Ui/Fonts.json names no such font or its file is missing); using "
                "'{}'",
                name, defaultName_);
        it = files_.find(defaultName_);
        if (it == files_.end()) return {};
    }
    return bold ? it->second.second : it->second.first;
}

TTF_Font* FontLibrary::Open(const std::string& file, int px) {
    if (!ttfReady_ || file.empty()) return nullptr;
    // Clamped before the key is made, so 0 shares the entry of size 1 and 5000 that of size 1000.
    px = std::clamp(px, 1, 1000);
    auto key = std::make_pair(file, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastLabel = label_;
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    // With 8 open, one is closed to leave 7, and the new font makes 8 again; the limit is passed
    // only when the current label uses them all.
    CloseUnused(kKeptOpen - 1);  // room for this one
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    ++openings_;
    // A file that cannot be opened is reported once and then remembered as missing.
    if (!f && failed_.insert(file).second)
        log::Error("font file {} cannot be opened: {}", file, TTF_GetError());
    // A failed open is stored as null too, so asking again does not touch the file while the entry
    // lasts.
    fonts_[key] = {f, label_, ++uses_};
    return f;
}

void FontLibrary::BeginLabel() {
    // Once the number moves on, no entry belongs to the current label, so a label that needed 11
    // fonts is cut back to 8 here.
    ++label_;
    CloseUnused(kKeptOpen);
}

void FontLibrary::CloseUnused(size_t keep) {
    while (fonts_.size() > keep) {
        auto oldest = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->second.lastLabel != label_ &&
                (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == fonts_.end()) return;  // the current label uses every one
        // Entries for files that failed to open take up a place but hold nothing to close.
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

}  // namespace engine::ui
