#pragma once
// Sprites: named pieces of a texture that images draw.
//
// A name is looked up first among the icons of the atlas (content/Ui/Icons.json, drawn in code
// at the pixel size of the screen so they stay crisp at any resolution), then as a picture file
// content/Ui/Sprites/<name>.png. A name found in neither gives one developer error line and
// the image draws as a plain rectangle. Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/ui/draw_list.hpp"

namespace engine::ui {

struct Sprite {
    std::string name;
    std::shared_ptr<const Image2D> texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 (lower left to upper right)
    glm::vec2 size{0.0f};                  // natural size in canvas units
    glm::vec4 border{0.0f};                // left, bottom, right, top in canvas units (sliced images)
};

class IconAtlas;

class SpriteLibrary {
public:
    explicit SpriteLibrary(std::string contentDir);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    const std::string& contentDir() const { return contentDir_; }

    // The sprite of that name, or null (reported once per name).
    std::shared_ptr<const Sprite> Find(const std::string& name);
    // A white sprite for plain rectangles; shares the atlas texture so it batches with icons.
    std::shared_ptr<const Sprite> White();
    // Draws the atlas for at least this many pixels per canvas unit (rounded up to a quarter).
    // Sprites already handed out are updated in place.
    void EnsurePixelScale(float pixelsPerUnit);
    float pixelScale() const { return scale_; }
    // Names of the atlas icons.
    std::set<std::string> IconNames();
    std::shared_ptr<const Image2D> atlasTexture();

private:
    void BuildAtlas(float scale);
    std::shared_ptr<Sprite> LoadPicture(const std::string& name);

    std::string contentDir_;
    float scale_ = 0.0f;
    std::unique_ptr<IconAtlas> atlas_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::shared_ptr<Sprite> white_;
    std::set<std::string> missing_;
};

}  // namespace engine::ui
