#pragma once

// Eigenvalues and eigenvectors of a symmetric 3 x 3 matrix, by the cyclic
// Jacobi method: plane rotations that zero each off-diagonal element in
// turn until none is left, accurate to rounding for any such matrix.

#include <array>

namespace morvo {

using Matrix3 = std::array<std::array<double, 3>, 3>;

struct EigenSystem {
    // Largest first.
    std::array<double, 3> values;
    // vectors[k] is the unit eigenvector of values[k].
    std::array<std::array<double, 3>, 3> vectors;
};

// Only the upper triangle of `m` is read.
EigenSystem symmetric_eigen(const Matrix3& m);

}  // namespace morvo
