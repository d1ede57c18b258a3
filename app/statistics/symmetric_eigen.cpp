/*
 * Diagonalises a working copy of the matrix by repeated plane rotations, applying each one to an
 * accumulating matrix as well. When the off-diagonal elements are gone, the diagonal holds the
 * eigenvalues and the columns of the accumulated matrix hold their eigenvectors. Both are then
 * copied out in one shared order.
 */
#include "symmetric_eigen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace morvo {
namespace {

// Bounds the work should rounding keep the off-diagonal sum above zero.
constexpr int most_sweeps = 64;

double off_diagonal(const Matrix3& a)
{
    return a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
}

}  // namespace

EigenSystem symmetric_eigen(const Matrix3& m)
{
    Matrix3 a = m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            a[i][j] = a[j][i];
    Matrix3 v{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    for (int sweep = 0; sweep < most_sweeps && off_diagonal(a) > 0; ++sweep) {
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                const double apq = a[p][q];
                // Nothing to rotate, and theta would divide by zero.
                if (apq == 0)
                    continue;
                // The rotation's angle: tan of it is the smaller root of
                // t^2 + 2 theta t - 1 = 0.
                const double theta = (a[q][q] - a[p][p]) / (2 * apq);
                // The smaller root keeps the turn within 45 degrees. For a huge theta, whose
                // square could overflow, 1 / (2 theta) is the limit. With equal diagonals 2, 2 and
                // apq = 1, theta is 0 and t is 1, giving eigenvalues 1 and 3.
                const double t = std::abs(theta) > 1e150
                                     ? 1 / (2 * theta)
                                     : std::copysign(1.0, theta) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1);
                const double s = t * c;
                // a <- J^T a J with J the identity but for J[p][p] = J[q][q] = c,
                // J[p][q] = s, J[q][p] = -s.
                for (int k = 0; k < 3; ++k) {
                    const double kp = a[k][p], kq = a[k][q];
                    a[k][p] = c * kp - s * kq;
                    a[k][q] = s * kp + c * kq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double pk = a[p][k], qk = a[q][k];
                    a[p][k] = c * pk - s * qk;
                    a[q][k] = s * pk + c * qk;
                }
                // Rounding may leave a residue here, and the sweep ends early only on exact zeros.
                a[p][q] = a[q][p] = 0;
                for (int k = 0; k < 3; ++k) {
                    const double kp = v[k][p], kq = v[k][q];
                    v[k][p] = c * kp - s * kq;
                    v[k][q] = s * kp + c * kq;
                }
            }
        }
    }

    std::array<int, 3> order{0, 1, 2};
    // Sorts column numbers rather than values, so each vector stays with its value.
    std::sort(order.begin(), order.end(), [&](int x, int y) { return a[x][x] > a[y][y]; });
    EigenSystem result{};
    for (std::size_t k = 0; k < 3; ++k) {
        const int column = order[k];
        result.values[k] = a[column][column];
        for (int i = 0; i < 3; ++i)
            result.vectors[k][static_cast<std::size_t>(i)] = v[i][column];
    }
    return result;
}

}  // namespace morvo
