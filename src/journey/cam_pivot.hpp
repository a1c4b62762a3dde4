#pragma once
// The camera rig: a pivot whose child is the game's orthographic camera. The pivot's local
// position chooses what the camera looks at, its yaw turns the view around it, and the camera's
// orthographic size is the zoom. Two authored poses (running and building) and the framing of a
// station are reached by smooth transitions; a new transition starts from wherever the one
// before it had got to. The player turns the view by dragging sideways (finger or mouse) and
// zooms by pinching or with the mouse wheel.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "journey/key_curve.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace Tollerby {

class CamPivot : public engine::Component {
public:
    static constexpr float kDefaultTransitionTime = 1.0f;

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::Camera> cam;
    glm::vec3 runLocalPos{0.0f};
    glm::vec3 buildLocalPos{0.0f};
    float runSize = 10.0f;
    float buildSize = 10.0f;
    // Limits of a pinch or wheel zoom.
    float maxZoomSize = 16.0f;
    float minZoomSize = 5.0f;
    // A station's framed width -> orthographic size.
    KeyCurve moduleSize;
    // Share of a station's z that the pivot moves to when framing it.
    float moduleZLerp = 0.5f;
    // Seconds of run, build and framing transitions, and of those to and from an outside pivot.
    float transitionTime = kDefaultTransitionTime;
    float attachTransitionTime = kDefaultTransitionTime;
    // Yaw of the run pose, degrees.
    float runRotation = 0.0f;
    // Limits of the yaw the player can drag to.
    float yMin = -60.0f;
    float yMax = 60.0f;
    // Yaw change for a drag across the whole screen width, degrees.
    float rotationSpeed = 90.0f;
    // Share of the size one wheel step zooms by.
    float wheelZoomStep = 0.1f;

    // ---- run-time ----------------------------------------------------------------------------
    bool rotateEnabled = true;
    glm::vec2 lastInput{0.0f};
    // The current press started over the UI: it never turns the view.
    bool inputFromUi = false;
    engine::SequenceHandle transitionSequence;
    bool isDoubleTouch = false;
    glm::vec2 prevZoomPos1{0.0f};
    glm::vec2 prevZoomPos2{0.0f};

    // The pivot's local yaw in degrees; writing it keeps the other two angles.
    float Rotation() const;
    void SetRotation(float yaw);
    // The camera's orthographic size (0 without a camera).
    float Size() const;
    void SetSize(float size);

    void RunTransition();
    // To the build pose, keeping the yaw.
    void BuildTransition();
    // Frames a station: centred sideways, `moduleZLerp` of the way towards it in depth, zoomed
    // by the width through `moduleSize`.
    void BuildModuleTransition(const glm::vec3& position, float width);
    // The build pose at once, keeping the yaw.
    void BuildImmediate();
    // To an outside pivot's pose, and back to the run pose.
    void AttachToPivot(engine::SceneObject& pivot);
    void Detach();

    // Replaces any transition in progress with a smoothstep blend from the current pose to
    // position `to`, yaw `yaw` and size `size` over `duration` seconds, then sets them exactly.
    void StartTransition(const glm::vec3& to, float duration, float yaw, float size);
    // The pose at once; a transition in progress goes on.
    void TransitionImmediate(const glm::vec3& to, float yaw, float size);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence Blend(glm::vec3 to, float duration, float yaw, float size);
    void Pinch(const glm::vec2& p1, const glm::vec2& p2);
    void ApplyPose(const glm::vec3& position, float yaw, float size);

    float yaw_ = 0.0f;
    glm::quat writtenRotation_{0.0f, 0.0f, 0.0f, 0.0f};  // matches no rotation until one is written
};

}  // namespace Tollerby
