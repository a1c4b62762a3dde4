/*
 * Steers the camera pivot from two sources, transitions and player input. Transition requests end
 * in StartTransition, which replaces the running Blend; Blend then writes the pose through
 * ApplyPose once a frame. Update turns drag, pinch and wheel into the same yaw and size. Blend
 * works from values captured at its start, so its next step overwrites what input changed in
 * between.
 */
#include "journey/cam_pivot.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "game/ui_input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"

namespace Tollerby {

namespace {
// Slope is zero at both ends, so a blend starts and stops gently. At u = 0.25 it gives 0.0625 *
// 2.5 = 0.156.
float Smoothstep(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}
}  // namespace

void CamPivot::Awake() {
    for (float* t : {&transitionTime, &attachTransitionTime})
        if (!(*t > 0.0f)) {
            engine::log::Error("CamPivot '{}': a transition time of {} is not positive; {} s stands in",
                               sceneObject().name(), *t, kDefaultTransitionTime);
            *t = kDefaultTransitionTime;
        }
    if (!cam) engine::log::Error("CamPivot '{}': no camera; the zoom does nothing", sceneObject().name());
}

void CamPivot::Start() {
    RegisterIntoGame(*this, &Game::cam, RegistrationWait::WaitForGame);
}

float CamPivot::Rotation() const {
    // Angles read back from a rotation come in 0 ... 360; the yaw written last is kept as
    // written, so limits and blends below 0 work on the number the player turned to.
    if (transform().localRotation() == writtenRotation_) return yaw_;
    // Brings the angle into -180 ... 180: 350 becomes -10 and compares properly with a negative
    // yMin.
    const float y = transform().localEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

void CamPivot::SetRotation(float yaw) {
    glm::vec3 e = transform().localEulerAngles();
    e.y = yaw;
    transform().SetLocalEulerAngles(e);
    yaw_ = yaw;
    // Read back after the write because Rotation() compares exactly; once something else turns the
    // pivot, the match fails and yaw_ is ignored.
    writtenRotation_ = transform().localRotation();
}

float CamPivot::Size() const {
    const engine::Camera* c = cam.get();
    return c ? c->orthographicSize : 0.0f;
}

void CamPivot::SetSize(float size) {
    if (engine::Camera* c = cam.get()) c->orthographicSize = size;
}

void CamPivot::ApplyPose(const glm::vec3& position, float yaw, float size) {
    transform().SetLocalPosition(position);
    SetRotation(yaw);
    SetSize(size);
}

void CamPivot::RunTransition() {
    StartTransition(runLocalPos, transitionTime, runRotation, runSize);
}

void CamPivot::BuildTransition() {
    StartTransition(buildLocalPos, transitionTime, Rotation(), buildSize);
}

void CamPivot::BuildModuleTransition(const glm::vec3& position, float width) {
    StartTransition({position.x, position.y, moduleZLerp * position.z}, transitionTime, Rotation(),
                    moduleSize.Evaluate(width));
}

void CamPivot::BuildImmediate() {
    TransitionImmediate(buildLocalPos, Rotation(), buildSize);
}

// The target is converted into the parent's space because ApplyPose writes a local position. It is
// sampled once, so a pivot that moves later is not followed. Passing Size() keeps the zoom.
void CamPivot::AttachToPivot(engine::SceneObject& pivot) {
    const engine::Transform* parent = transform().parent();
    const glm::vec3 world = pivot.transform().position();
    const glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
    StartTransition(local, attachTransitionTime, pivot.transform().localEulerAngles().y, Size());
}

void CamPivot::Detach() {
    StartTransition(runLocalPos, attachTransitionTime, runRotation, runSize);
}

void CamPivot::TransitionImmediate(const glm::vec3& to, float yaw, float size) {
    ApplyPose(to, yaw, size);
}

void CamPivot::StartTransition(const glm::vec3& to, float duration, float yaw, float size) {
    transitionSequence.Stop();
    transitionSequence = StartSequence(Blend(to, duration, yaw, size));
}

// `to` is taken by value because the coroutine outlives the call, and a reference could dangle
// after a suspension.
engine::Sequence CamPivot::Blend(glm::vec3 to, float duration, float yaw, float size) {
    const glm::vec3 p0 = transform().localPosition();
    const float z0 = Size();
    const float r0 = Rotation();
    float t = 0.0f;
    if (duration > 0.0f) {
        // With a duration of 1 s and frames of 0.4 s, the passes run at t = 0, 0.4 and 0.8 (f = 0,
        // 0.352, 0.896); 1.2 ends the loop and the final ApplyPose lands on the target.
        do {
            const float f = Smoothstep(t / duration);
            ApplyPose(p0 + (to - p0) * f, r0 + (yaw - r0) * f, z0 + (size - z0) * f);
            co_await engine::NextFrame{};
            t += world().time().deltaTime;
        } while (t <= duration);
    }
    ApplyPose(to, yaw, size);
}

void CamPivot::Update() {
    const engine::InputState& input = world().input();
    // Resetting lastInput here keeps the first drag step from measuring from where the previous
    // press ended.
    if (input.GetMouseButtonDown(0)) {
        inputFromUi = UiInput::IsTouchOnUi();
        lastInput = input.mousePosition();
    }
    if (input.GetMouseButton(0) && !inputFromUi) {
        const glm::vec2 d = input.mousePosition() - lastInput;
        const engine::Camera* c = cam.get();
        const float width = c ? static_cast<float>(c->pixelWidth()) : 0.0f;
        // At rotationSpeed 90, dragging 200 pixels across a 1000 pixel view turns 18 degrees. The
        // width test avoids a division by zero without a camera.
        if (rotateEnabled && width > 0.0f)
            SetRotation(std::clamp(Rotation() + rotationSpeed * d.x / width, yMin, yMax));
        // Updated even while rotateEnabled is false, so enabling it mid-drag causes no jump.
        lastInput = input.mousePosition();
    }
    if (input.touchCount() >= 2)
        Pinch(input.touches()[0].position, input.touches()[1].position);
    else
        isDoubleTouch = false;
    // The desktop's wheel zooms the way a pinch does: one step changes the size by a share.
    if (const float scroll = input.scrollDelta(); scroll != 0.0f && !UiInput::IsTouchOnUi())
        SetSize(std::clamp(Size() * std::pow(1.0f - wheelZoomStep, scroll), minZoomSize, maxZoomSize));
}

// Scales the size by old finger distance over new: spreading from 100 to 200 pixels takes size 10
// to 5. The first call of a pinch only records the positions, having nothing to compare with.
void CamPivot::Pinch(const glm::vec2& p1, const glm::vec2& p2) {
    if (isDoubleTouch) {
        const float a = glm::length(prevZoomPos1 - prevZoomPos2);
        const float b = glm::length(p1 - p2);
        // Fingers on one point say nothing about the zoom: the size stays.
        if (b > 0.0f && a > 0.0f) SetSize(std::clamp(a * Size() / b, minZoomSize, maxZoomSize));
    }
    isDoubleTouch = true;
    prevZoomPos1 = p1;
    prevZoomPos2 = p2;
}

}  // namespace Tollerby
