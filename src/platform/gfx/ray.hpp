#pragma once
// Rays and planes for picking: a screen point becomes a ray, a ray meets the ground plane.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance == 0.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const glm::vec3& n, const glm::vec3& pointOnPlane)
        : normal(glm::normalize(n)), distance(-glm::dot(glm::normalize(n), pointOnPlane)) {}
    static Plane Horizontal(float height) { return Plane({0.0f, 1.0f, 0.0f}, {0.0f, height, 0.0f}); }

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }

    // True when the ray meets the plane in front of its origin; `enter` is the distance along it.
    // A ray parallel to the plane, or pointing away from it, misses (enter is then 0).
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = glm::dot(normal, ray.direction);
        const float num = -GetDistanceToPoint(ray.origin);
        if (denom > -1e-7f && denom < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = num / denom;
        if (enter < 0.0f) {
            enter = 0.0f;
            return false;
        }
        return true;
    }
};

}  // namespace engine
