/*
 * Inverts a 4x4 matrix by cofactors, one result column per vector. Factors supplies 2x2
 * determinants for a pair of rows; InverseMatrix combines them into signed 3x3 cofactors and
 * divides by the determinant. Regrouping a sum could change its rounding and break the bit-for-bit
 * match with glm.
 */
#include "platform/core/matrix_inverse.hpp"

#include <cstring>

namespace engine {

namespace {

using Lanes = float __attribute__((vector_size(16)));

Lanes Of(float a, float b, float c, float d) {
    return Lanes{a, b, c, d};
}

// The cofactor pairs of columns 1..3 for rows r and s, in the lanes glm fills them:
// (c22, c22, c12, c13) for r = 2, s = 3, where cij = m[i][r] * m[j][s] - m[j][r] * m[i][s].
Lanes Factors(const glm::mat4& m, int r, int s) {
    const Lanes a = Of(m[2][r], m[2][r], m[1][r], m[1][r]);
    const Lanes b = Of(m[3][s], m[3][s], m[3][s], m[2][s]);
    const Lanes c = Of(m[3][r], m[3][r], m[3][r], m[2][r]);
    const Lanes d = Of(m[2][s], m[2][s], m[1][s], m[1][s]);
    return a * b - c * d;
}

}  // namespace

glm::mat4 InverseMatrix(const glm::mat4& m) {
    const Lanes fac0 = Factors(m, 2, 3);
    const Lanes fac1 = Factors(m, 1, 3);
    const Lanes fac2 = Factors(m, 1, 2);
    const Lanes fac3 = Factors(m, 0, 3);
    const Lanes fac4 = Factors(m, 0, 2);
    const Lanes fac5 = Factors(m, 0, 1);

    // Lane i leaves out column i of m, so lane 0 reads column 1 and the others column 0.
    const Lanes vec0 = Of(m[1][0], m[0][0], m[0][0], m[0][0]);
    const Lanes vec1 = Of(m[1][1], m[0][1], m[0][1], m[0][1]);
    const Lanes vec2 = Of(m[1][2], m[0][2], m[0][2], m[0][2]);
    const Lanes vec3 = Of(m[1][3], m[0][3], m[0][3], m[0][3]);

    // Cofactor signs alternate like a chessboard, so neighbouring result columns start with
    // opposite signs.
    const Lanes signA = Of(+1, -1, +1, -1);
    const Lanes signB = Of(-1, +1, -1, +1);
    const Lanes inv0 = (vec1 * fac0 - vec2 * fac1 + vec3 * fac2) * signA;
    const Lanes inv1 = (vec0 * fac0 - vec2 * fac3 + vec3 * fac4) * signB;
    const Lanes inv2 = (vec0 * fac1 - vec1 * fac3 + vec3 * fac5) * signA;
    const Lanes inv3 = (vec0 * fac2 - vec1 * fac4 + vec2 * fac5) * signB;

    // Column 0 of m times the first row of cofactors is the determinant: diag(2, 1, 1, 1) gives 2,
    // so out[0][0] becomes 0.5. A zero determinant gives non-finite values, so m must be
    // invertible.
    const Lanes dot0 = Of(m[0][0], m[0][1], m[0][2], m[0][3]) * Of(inv0[0], inv1[0], inv2[0], inv3[0]);
    const float dot1 = (dot0[0] + dot0[1]) + (dot0[2] + dot0[3]);
    const float oneOverDeterminant = 1.0f / dot1;

    glm::mat4 out;
    const Lanes cols[4] = {inv0 * oneOverDeterminant, inv1 * oneOverDeterminant, inv2 * oneOverDeterminant,
                           inv3 * oneOverDeterminant};
    for (int i = 0; i < 4; ++i) std::memcpy(&out[i], &cols[i], sizeof cols[i]);
    return out;
}

}  // namespace engine
