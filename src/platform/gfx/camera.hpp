#pragma once
// Cameras: orthographic or perspective projection of the world seen from the camera's object,
// looking down its forward axis (+z of its transform), y up. Screen points are pixels with the
// origin at the bottom left (as input reports them); viewport points run 0..1; the z of either
// is the distance in front of the camera along its view axis.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/gfx/ray.hpp"

namespace engine {

class World;

class Camera : public Component {
public:
    // ---- authored ----
    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Sky gradient behind everything: top of the screen, horizon band, bottom.
    glm::vec4 skyTopColor{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 skyHorizonColor{0.82f, 0.91f, 0.98f, 1.0f};
    glm::vec4 skyBottomColor{0.93f, 0.95f, 0.90f, 1.0f};
    // Distance fog toward the horizon colour; 0 turns it off.
    float fogStart = 60.0f;
    float fogEnd = 160.0f;
    // The main camera is the first enabled camera that has this set.
    bool isMain = true;

    // The pixel size projected to; the screen unless a test or an offscreen target sets one.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetTargetSize(int width, int height) { targetWidth_ = width, targetHeight_ = height; }
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The main camera of a world (null when there is none).
    static Camera* main(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int targetWidth_ = 0, targetHeight_ = 0;

    // The matrices last worked out and what they came from (compared bit for bit): a camera
    // mostly holds still while every marker that follows something projects through it.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    struct Lens {
        float orthographic, size, fieldOfView, nearPlane, farPlane, aspect;
    };
    mutable Pose viewPose_{};
    mutable Lens projectionLens_{};
    mutable glm::mat4 view_{1.0f}, projection_{1.0f};
    mutable bool viewKnown_ = false, projectionKnown_ = false;
};

}  // namespace engine
