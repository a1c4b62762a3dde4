#pragma once
// Components that keep an object turned to the viewer: flat effects and labels lie parallel to
// the screen (CameraPlaneParallel, every frame), or an object looks at a target after every
// frame tick (LookAt).

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

class CameraPlaneParallel : public engine::Component {
protected:
    void Update() override;
};

class LookAt : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> target;

protected:
    void LateUpdate() override;
};
