/*
 * Turns a camera's pose and lens into matrices and uses them to convert points between world,
 * viewport and screen pixels. The way to the viewport goes through the view and then the
 * projection matrix; the way back builds a ray from the inverse of the combined matrix and walks
 * along it. Both matrices are cached beside the inputs they came from. Enabled cameras register in
 * a list kept by the world's services, which main() searches.
 */
#include "platform/gfx/camera.hpp"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {
int Camera::pixelWidth() const {
    return targetWidth_ > 0 ? targetWidth_ : world().services().screen().width();
}
int Camera::pixelHeight() const {
    return targetHeight_ > 0 ? targetHeight_ : world().services().screen().height();
}

glm::mat4 Camera::viewMatrix() const {
    // The camera looks along +z of its transform; the GL view space looks along -z, so flip
    // x and z (a half turn about y) after the inverse of the camera's pose.
    const Transform& t = transform();
    const Pose pose{t.position(), t.rotation()};
    // Compares the raw bytes of the pose with those behind the cached matrix, so any change of
    // position or rotation rebuilds it.
    if (viewKnown_ && std::memcmp(&pose, &viewPose_, sizeof pose) == 0) return view_;
    const glm::mat4 rotTrans = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, -1.0f));
    view_ = flip * glm::inverse(rotTrans);
    viewPose_ = pose;
    viewKnown_ = true;
    return view_;
}

glm::mat4 Camera::projectionMatrix() const {
    // Lens gathers the values the projection depends on and serves as the cache key; a new input
    // has to be added here, or a stale matrix would be returned.
    const Lens lens{
        orthographic ? 1.0f : 0.0f, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, aspect()};
    if (projectionKnown_ && std::memcmp(&lens, &projectionLens_, sizeof lens) == 0) return projection_;
    const float a = lens.aspect;
    const float h = orthographicSize;
    projection_ = orthographic ? glm::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane)
                               : glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
    projectionLens_ = lens;
    projectionKnown_ = true;
    return projection_;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-7f;
    // Maps clip -1..1 to viewport 0..1, so the centre gives 0.5; z is the distance in front of the
    // camera, negative behind it.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    // Walk along the ray until the view-axis distance equals z.
    const glm::vec3 forward = transform().forward();
    const float along = glm::dot(ray.direction, forward);
    const glm::vec3 start = ray.origin;
    // The ray starts on the near plane, not at the camera: with near 0.3 and z 10, looking
    // straight ahead, 9.7 of depth remain. Dividing by along lengthens the step for slanted rays.
    const float startDepth = glm::dot(start - transform().position(), forward);
    return start + ray.direction * ((viewport.z - startDepth) / (along != 0.0f ? along : 1e-7f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    return Ray(glm::vec3(nearP), glm::vec3(farP) - glm::vec3(nearP));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

void Camera::OnEnable() {
    world().services().cameras().emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = world().services().cameras();
    // Also sweeps out entries whose camera is already gone.
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main(const World& world) {
    // Among several main cameras, the one enabled first wins.
    for (const Ref<Camera>& ref : world.services().cameras())
        if (Camera* c = ref.get(); c && c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
