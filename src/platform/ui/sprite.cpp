/*
 * Resolves sprite names to shared Sprite objects, backed either by the one atlas texture or by a
 * texture of their own for picture files. A lookup tries the cache, then the atlas, then the disk,
 * and a hit is cached so later callers share the same object. When a larger pixel scale is asked
 * for, the atlas is redrawn and the cached icon sprites are rewritten in place, so their holders
 * see the new texture and coordinates without asking again.
 */
#include "platform/ui/sprite.hpp"

#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>

#include "platform/content/json.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/icon_atlas.hpp"

namespace engine::ui {

SpriteLibrary::SpriteLibrary(std::string contentDir)
    : contentDir_(std::move(contentDir)), white_(std::make_shared<Sprite>()) {
    white_->name = "(white)";
}
SpriteLibrary::~SpriteLibrary() = default;

// The icon definitions are read on the first call; later calls just redraw them at the new scale.
void SpriteLibrary::BuildAtlas(float scale) {
    if (!atlas_) {
        atlas_ = std::make_unique<IconAtlas>();
        const std::string file = contentDir_ + "/Ui/Icons.json";
        std::string err;
        if (auto json = ReadJsonFile(file, &err))
            atlas_->Load(*json, file);
        else
            log::Error("{}: {}", file, err);
    }
    atlas_->Build(scale);
    scale_ = scale;
    const auto tex = std::shared_ptr<const Image2D>(atlas_->texture());
    white_->texture = tex;
    white_->uv = atlas_->white().uv;
    white_->size = {1.0f, 1.0f};
    // Sprites made from picture files are not in the atlas, so they are skipped here and keep
    // their own texture.
    for (auto& [name, sprite] : sprites_)
        if (const IconAtlas::Placement* p = atlas_->Find(name)) {
            sprite->texture = tex;
            sprite->uv = p->uv;
            sprite->size = p->size;
            sprite->border = p->border;
        }
}

void SpriteLibrary::EnsurePixelScale(float pixelsPerUnit) {
    // Rounds up to a quarter step: 1.3 gives ceil(5.199) / 4 = 1.5. The small subtraction keeps
    // 1.25 with a little float noise from climbing to 1.5. The scale only grows, and since it
    // starts at 0 the first call builds the atlas.
    const float wanted = std::max(0.25f, std::ceil(pixelsPerUnit * 4.0f - 1e-3f) / 4.0f);
    if (wanted > scale_) BuildAtlas(wanted);
}

std::shared_ptr<const Image2D> SpriteLibrary::atlasTexture() {
    EnsurePixelScale(1.0f);
    return atlas_->texture();
}

std::shared_ptr<const Sprite> SpriteLibrary::White() {
    EnsurePixelScale(1.0f);
    return white_;
}

std::set<std::string> SpriteLibrary::IconNames() {
    EnsurePixelScale(1.0f);
    const auto n = atlas_->names();
    return {n.begin(), n.end()};
}

std::shared_ptr<Sprite> SpriteLibrary::LoadPicture(const std::string& name) {
    if (!Resources::IsSafePath(name)) return nullptr;
    const std::string file = contentDir_ + "/Ui/Sprites/" + name + ".png";
    if (!std::filesystem::exists(file)) return nullptr;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // our images run bottom to top
    // The last argument forces four channels, which the size of the copy below relies on, whatever
    // the file itself holds.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        log::Error("sprite '{}': {} is not a readable picture", name, file);
        return nullptr;
    }
    auto img = std::make_shared<Image2D>();
    img->width = w;
    img->height = h;
    img->rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = img;
    s->size = {float(w), float(h)};
    return s;
}

std::shared_ptr<const Sprite> SpriteLibrary::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    EnsurePixelScale(1.0f);
    std::shared_ptr<Sprite> s;
    if (const IconAtlas::Placement* p = atlas_->Find(name)) {
        s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = atlas_->texture();
        s->uv = p->uv;
        s->size = p->size;
        s->border = p->border;
    } else {
        s = LoadPicture(name);
    }
    if (!s) {
        // A miss is not cached as a sprite, so the file is looked for again next time, but the set
        // lets the error through once per name.
        if (missing_.insert(name).second)
            log::Error(
                "sprite '{}' not found (no such icon in Ui/Icons.json and no Ui/Sprites/{}.png); drawing a "
                "plain rectangle",
                name, name);
        return nullptr;
    }
    sprites_[name] = s;
    return s;
}

}  // namespace engine::ui
