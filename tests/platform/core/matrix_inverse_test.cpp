/*
 * Compares InverseMatrix with glm::inverse bit for bit, first on hand-picked matrices that include
 * singular and infinite ones, then on 2000 generated ones. SameBits does the comparing and Pose
 * builds the matrices that stand for placed objects. The last test does without glm's inverse and
 * checks that a pose times its inverse is close to the identity.
 */
#include "platform/core/matrix_inverse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

namespace {

// Equal to the bit: the same infinities and the same signs of zero. NaNs only need to be NaNs
// in the same places (which of two NaN operands a product passes on is the compiler's choice).
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // Skips only when both are NaN; a NaN facing a number goes on to the byte comparison
            // and fails there.
            if (std::isnan(a[c][r]) && std::isnan(b[c][r])) continue;
            if (std::memcmp(&a[c][r], &b[c][r], sizeof(float)) != 0) return false;
        }
    return true;
}

// The scale acts on a point first, then the rotation, then the translation, because each factor is
// multiplied on the right.
glm::mat4 Pose(glm::vec3 at, glm::vec3 degrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m *= glm::mat4_cast(glm::quat(glm::radians(degrees)));
    return glm::scale(m, scale);
}

struct Case {
    std::string name;
    glm::mat4 m;
};

TEST(InverseMatrix, GivesGlmsInverseToTheBitForEveryKindOfMatrix) {
    const float inf = std::numeric_limits<float>::infinity();
    glm::mat4 negativeZeros(1.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (c != r) negativeZeros[c][r] = -0.0f;
    // A y scale of 0 makes the determinant 0, so the inverse divides by zero and its entries stop
    // being finite. Those must match as well.
    glm::mat4 flat = Pose({1, 2, 3}, {0, 0, 0}, {1, 0, 1});
    glm::mat4 withInfinity(1.0f);
    withInfinity[3][0] = inf;
    const std::vector<Case> cases = {
        {"identity", glm::mat4(1.0f)},
        {"identity with negative zeros", negativeZeros},
        {"a translation", Pose({-4.5f, 0.25f, 1e4f}, {0, 0, 0}, {1, 1, 1})},
        {"a turned, scaled and moved pose", Pose({3, -7, 0.1f}, {12, 250, -33}, {0.6f, 1.3f, 2})},
        {"a tiny scale", Pose({0, 0, 0}, {45, 0, 0}, {1e-6f, 1e-6f, 1e-6f})},
        {"a huge scale", Pose({1e6f, 0, -1e6f}, {0, 90, 0}, {1e5f, 3e4f, 1e5f})},
        {"a mirror", Pose({1, 1, 1}, {0, 30, 0}, {-1, 1, 1})},
        {"a perspective projection", glm::perspective(glm::radians(60.0f), 1.7f, 0.1f, 500.0f)},
        {"a flattened, singular pose", flat},
        {"all zeros", glm::mat4(0.0f)},
        {"an infinite translation", withInfinity},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameBits(engine::InverseMatrix(c.m), glm::inverse(c.m))) << c.name;
}

TEST(InverseMatrix, GivesGlmsInverseToTheBitForManyArbitraryMatrices) {
    // Every entry drawn from a wide spread of magnitudes and both signs, zeros included.
    uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    auto entry = [&next] {
        const uint32_t r = next();
        // About one entry in eleven is a zero, and another bit of the same draw picks its sign.
        if (r % 11 == 0) return (r & 0x100) ? -0.0f : 0.0f;
        // The top 24 bits fit a float exactly. Divided by 2^24 they lie in [0, 1), then in [-1,
        // 1): a value of 2^23 gives 0.5 and ends as 0.
        const float mantissa = static_cast<float>(r >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // The exponent runs from -20 (remainder 0) to 19 (remainder 39), so entries of very
        // different size meet in one matrix.
        return std::ldexp(mantissa, static_cast<int>(next() % 40) - 20);
    };
    for (int i = 0; i < 2000; ++i) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = entry();
        ASSERT_TRUE(SameBits(engine::InverseMatrix(m), glm::inverse(m))) << "matrix " << i;
    }
}

TEST(InverseMatrix, UndoesAPose) {
    const glm::mat4 m = Pose({3, -7, 2}, {20, 70, -10}, {2, 0.5f, 1});
    const glm::mat4 product = m * engine::InverseMatrix(m);
    // Rounding keeps the product from being exact, hence a tolerance here instead of equal bits.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f) << c << "," << r;
}

}  // namespace
