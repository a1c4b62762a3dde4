#pragma once
// Turns a marker (its child) to the end of a radial fill (its image), so the marker follows a
// circular timer as it runs down.

#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"
#include "ui/ui_behaviour.hpp"

namespace engine::ui {
class Image;
}

namespace Tollerby::Ui {

class RadialMaskRotationSync : public UiBehaviour {
public:
    // ---- authored (the first child and the image of this object when left empty) -------------
    engine::Ref<engine::SceneObject> child;
    engine::Ref<engine::ui::Image> image;

protected:
    void Update() override;
};

}  // namespace Tollerby::Ui
