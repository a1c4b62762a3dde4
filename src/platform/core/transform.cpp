#include "platform/core/transform.hpp"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/matrix_inverse.hpp"
#include "platform/core/pose_matrix.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

namespace {
// glm::angleAxis about a unit axis (x, y or z), without the sine and cosine for an angle of 0:
// that gives (1, a, a, a) for the angle a = +0 or -0 exactly (cos 0 is 1, sin a is a, and each
// axis number, 1 or +0, times a is a). Animated rotations mostly turn about one axis, so two
// of the three angles are usually zero.
inline __attribute__((always_inline)) glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    if (radians == 0.0f) return glm::quat(1.0f, radians, radians, radians);
    return glm::angleAxis(radians, axis);
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    const glm::quat qx = AngleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = AngleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = AngleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkMoved();  // rotation() leaves scale out
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::mat4 Transform::localMatrix() const {
    return PoseMatrix(localPosition_, localRotation_, localScale_);
}

void Transform::RebuildWorld() const {
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
    worldDirty_ = false;
}

void Transform::RebuildInverse() const {
    inverseWorld_ = InverseMatrix(localToWorldMatrix());
    inverseDirty_ = false;
}

void Transform::RebuildRotation() const {
    const Transform* p = parent();
    worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return MulPoint(localToWorldMatrix(), p);
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return MulPoint(worldToLocalMatrix(), p);
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtRH(-glm::normalize(dir), worldUp));
}

void Transform::MarkDirty() {
    MarkTurned();
    MarkMoved();
}

void Transform::MarkTurned() {
    // As in MarkMoved: below a dirty rotation every rotation is dirty already.
    if (rotationDirty_) return;
    rotationDirty_ = true;
    for (size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->transform().MarkTurned();
}

void Transform::MarkSubtreeMoved() {
    worldDirty_ = true;
    for (size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->transform().MarkMoved();
}

}  // namespace engine
