/*
 * Holds engine::PoseMatrix to glm's own translate, rotate and scale chain, bit for bit.
 * Hand-picked poses come first, named in the failure message, then 2000 poses drawn from Numbers.
 * Its fixed start state makes a run repeatable, so the index in a failure leads back to the same
 * pose.
 */
#include "platform/core/pose_matrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace {

// Compares bytes, so 0.0f and -0.0f count as different although == calls them equal.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Numbers of a wide spread of magnitudes and both signs, zeros of both signs included.
class Numbers {
public:
    // The first draw gives either a zero, signed by bit 8, or a mantissa in [-1, 1) from its upper
    // 24 bits. A second draw picks an exponent from -12 to 11, so no magnitude exceeds 2048.
    float Next() {
        const uint32_t r = Draw();
        if (r % 9 == 0) return (r & 0x100) ? -0.0f : 0.0f;
        const float mantissa = static_cast<float>(r >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        return std::ldexp(mantissa, static_cast<int>(Draw() % 24) - 12);
    }
    glm::vec3 Vec3() { return {Next(), Next(), Next()}; }

private:
    uint32_t Draw() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }
    uint32_t state_ = 2024u;
};

TEST(PoseMatrix, GivesGlmsTranslateRotateScaleToTheBit) {
    auto glmPose = [](const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
        m *= glm::mat4_cast(q);
        return glm::scale(m, s);
    };
    const struct {
        const char* name;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    } cases[] = {
        {"the identity", {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {"negative zeros", {-0.0f, 0, -0.0f}, {1, -0.0f, 0, -0.0f}, {1, -0.0f, 1}},
        {"a move only", {3.5f, -2, 1e4f}, {1, 0, 0, 0}, {1, 1, 1}},
        {"a turn only", {0, 0, 0}, glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)), {1, 1, 1}},
        {"a mirror", {1, 2, 3}, glm::quat(glm::radians(glm::vec3(0, 90, 0))), {-1, 1, 1}},
        {"a flattened pose", {1, 0, 0}, glm::quat(glm::radians(glm::vec3(30, 0, 10))), {2, 0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameBits(engine::PoseMatrix(c.position, c.rotation, c.scale),
                             glmPose(c.position, c.rotation, c.scale)))
            << c.name;
    Numbers n;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p = n.Vec3(), s = n.Vec3();
        const glm::quat q(n.Next(), n.Next(), n.Next(), n.Next());
        ASSERT_TRUE(SameBits(engine::PoseMatrix(p, q, s), glmPose(p, q, s))) << "pose " << i;
    }
}

}  // namespace
