#pragma once
// A flip-book: shows its sprites one after another on an image, one every `interval` seconds.
// The first sprite shows at the start and again at the first change.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class Image;
}

namespace Tollerby::Ui {

class SimpleSpriteAnimation : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    std::vector<std::string> sprites;
    float interval = 0.1f;
    engine::Ref<engine::ui::Image> image;

    // ---- run-time ----------------------------------------------------------------------------
    double lastAnim = 0.0;
    int i = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tollerby::Ui
