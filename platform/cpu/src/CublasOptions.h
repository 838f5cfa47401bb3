// The option values that the routines accept and the least leading dimensions: the words of their
// tables of refusals. Values are compared as integers, since a caller may pass any.
#pragma once

#include <cublas_api.h>

namespace orvacpu {

// Sets of operations, bit v standing for the cublasOperation_t of value v.
using Operations = unsigned;
constexpr Operations kAnyOperation = 0b111;
constexpr Operations kNoConjugate = 0b011;  // N and T: complex symmetric rank updates
constexpr Operations kNoTranspose = 0b101;  // N and C: hermitian rank updates

inline bool Allows(Operations set, cublasOperation_t op) {
    const int v = static_cast<int>(op);
    return v >= 0 && v <= 2 && (set >> v & 1u) != 0;
}

inline bool IsOperation(cublasOperation_t op) { return Allows(kAnyOperation, op); }

inline bool IsFill(cublasFillMode_t uplo) {
    const int v = static_cast<int>(uplo);
    return v == CUBLAS_FILL_MODE_LOWER || v == CUBLAS_FILL_MODE_UPPER;
}

inline bool IsSide(cublasSideMode_t side) {
    const int v = static_cast<int>(side);
    return v == CUBLAS_SIDE_LEFT || v == CUBLAS_SIDE_RIGHT;
}

inline bool IsDiag(cublasDiagType_t diag) {
    const int v = static_cast<int>(diag);
    return v == CUBLAS_DIAG_NON_UNIT || v == CUBLAS_DIAG_UNIT;
}

// The least leading dimension of an operand stored with rows rows.
inline int Lead(int rows) { return rows > 1 ? rows : 1; }

// The rows stored for op(X) of rows x cols.
inline int Stored(cublasOperation_t op, int rows, int cols) {
    return op == CUBLAS_OP_N ? rows : cols;
}

}  // namespace orvacpu
