/*
 * Turns objects by copying the main camera's rotation or facing a target; without one, the object
 * stays as it is.
 */
#include "journey/facing.hpp"

#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"

void CameraPlaneParallel::Update() {
    if (const engine::Camera* camera = engine::Camera::main(world()))
        transform().SetRotation(camera->transform().rotation());
}

void LookAt::LateUpdate() {
    if (const engine::SceneObject* t = target.get()) transform().LookAt(t->transform().position());
}
