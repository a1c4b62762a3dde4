#pragma once
// Position, rotation and scale of a scene object, local to its parent, with cached world matrices.
//
// Axes: y is up, right-handed (x right, z towards the viewer); rotations are quaternions, and
// Euler angles are degrees applied z first, then x, then y (roll, pitch, yaw).

#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

class Transform {
    // A matrix column as one four-lane vector (see MulPoint).
    using Lanes = float __attribute__((vector_size(16)));
    static Lanes Column(const glm::mat4& m, int i) {
        Lanes c;
        std::memcpy(&c, &m[i], sizeof c);
        return c;
    }

public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }
    Transform* parent() const { return parent_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        if (moveCounter_) ++*moveCounter_;
        MarkMoved();
    }
    // For a layout that places this transform (a UI rectangle): every move from anywhere else
    // bumps `counter`, so the layout knows it has to place it again. Null stops counting.
    void CountMovesIn(uint64_t* counter) { moveCounter_ = counter; }
    // The layout's own placing, which the layout need not be told about.
    void PlaceLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkMoved();
    }
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // Inline: walkers read their position several times a frame. Their own matrix is not
    // needed for it, only the parent's (usually unchanged, so cached).
    glm::vec3 position() const {
        if (!worldDirty_) return glm::vec3(world_[3]);
        return parent_ ? MulPoint(parent_->localToWorldMatrix(), localPosition_) : localPosition_;
    }
    glm::quat rotation() const {
        if (rotationDirty_) RebuildRotation();
        return worldRotation_;
    }
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p) {
        SetLocalPosition(parent_ ? MulPoint(parent_->worldToLocalMatrix(), p) : p);
    }
    // A parent's world-to-local matrix kept for SetPosition on many of its children in a row
    // (the scenery placed each frame): the columns are read once instead of for every child.
    // It is read again when the parent changes or its version moves (any move of the parent or
    // of anything above it bumps that, as reading the matrix left every matrix above clean).
    // Keep one only while no object can be freed (within a frame's pass).
    class ParentMatrix {
    private:
        friend class Transform;
        const Transform* parent_ = nullptr;
        uint64_t version_ = 0;
        Lanes columns_[4] = {};
    };
    // SetPosition, reading the parent's matrix through `kept`: the same position to the bit.
    void SetPosition(const glm::vec3& p, ParentMatrix& kept) {
        const Transform* par = parent_;
        if (!par) return SetLocalPosition(p);
        if (kept.parent_ != par || kept.version_ != par->version_) {
            const glm::mat4& m = par->worldToLocalMatrix();
            for (int i = 0; i < 4; ++i) kept.columns_[i] = Column(m, i);
            kept.parent_ = par;
            kept.version_ = par->version_;
        }
        const Lanes* c = kept.columns_;
        SetLocalPosition(MulColumns(c[0], c[1], c[2], c[3], p));
    }
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& localToWorldMatrix() const {
        if (worldDirty_) RebuildWorld();
        return world_;
    }
    const glm::mat4& worldToLocalMatrix() const {
        if (inverseDirty_ || worldDirty_) RebuildInverse();
        return inverseWorld_;
    }
    glm::mat4 localMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped whenever this transform or an ancestor moves; renderers compare it to skip work.
    // A move of an ancestor reaches it when the matrices between them were clean: after anyone
    // read this transform's parent matrices, the next move above bumps it.
    uint64_t version() const { return version_; }
    // Every bump of version() also bumps `counter` (null stops): the owner of many transforms
    // learns from one number whether any of them, or anything above them, has moved since.
    void CountChangesIn(uint64_t* counter) { changeCounter_ = counter; }
    uint64_t* changeCounter() const { return changeCounter_; }

    // Converts between Euler degrees (z, then x, then y) and quaternions.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class SceneObject;
    friend class World;
    // m * (p, 1), the same sums in the same order as glm's matrix-vector product (so the same
    // result to the bit), written out so it inlines. Each column is worked as one four-lane
    // vector: every lane does the very same float operations as the scalar sums would, so the
    // result is the same to the bit at a third of the instructions (placing scenery runs it for
    // every piece each frame the train moves).
    static glm::vec3 MulColumns(Lanes c0, Lanes c1, Lanes c2, Lanes c3, const glm::vec3& p) {
        const Lanes r = (c0 * p.x + c1 * p.y) + (c2 * p.z + c3);
        return {r[0], r[1], r[2]};
    }
    static glm::vec3 MulPoint(const glm::mat4& m, const glm::vec3& p) {
        return MulColumns(Column(m, 0), Column(m, 1), Column(m, 2), Column(m, 3), p);
    }
    void RebuildWorld() const;
    void RebuildInverse() const;
    void RebuildRotation() const;
    // Something that changes the world rotation (and so the world matrices) of the subtree.
    void MarkDirty();
    // A move or a rescale: the world matrices of the subtree change, its world rotations do not.
    void MarkMoved() {
        ++version_;
        if (changeCounter_) ++*changeCounter_;
        inverseDirty_ = true;
        // A dirty transform's descendants are dirty too (cleaning one computes all its
        // ancestors), so a second move before anyone looks stops here instead of walking the
        // whole subtree.
        if (!worldDirty_) MarkSubtreeMoved();
    }
    void MarkSubtreeMoved();
    void MarkTurned();

    SceneObject& owner_;
    // The parent object's transform, kept by the World as it places and removes objects (the
    // only place an object's parent changes): read on every position of a walker.
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    // The world rotation, cached apart from the matrices: walkers move every frame and read
    // their facing every frame, and a move does not turn anything. Dirty ones have only dirty
    // descendants, as with worldDirty_.
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool rotationDirty_ = true;
    uint64_t version_ = 0;
    uint64_t* moveCounter_ = nullptr;
    uint64_t* changeCounter_ = nullptr;
};

}  // namespace engine
