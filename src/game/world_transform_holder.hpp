#pragma once
// Authored references to world objects the UI needs: the workshop and lab the upgrade tabs
// show or hide, and camera pivots near them.

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby {

class WorldTransformHolder : public engine::Component {
public:
    engine::Ref<engine::SceneObject> WorkshopObject;
    engine::Ref<engine::SceneObject> LabObject;
    engine::Ref<engine::SceneObject> WorkshopCamPivot;
    engine::Ref<engine::SceneObject> LabCamPivot;

protected:
    void Start() override;
};

}  // namespace Tollerby
