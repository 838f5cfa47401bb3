// The host LAPACK's bidiagonal singular value decomposition, the reference of the bdsqr tests.
#pragma once

#include <cstddef>

extern "C" {
// clang-format off
void sbdsqr_(const char* uplo, const int* n, const int* ncvt, const int* nru, const int* ncc, float* d, float* e, float* VT, const int* ldvt, float* U, const int* ldu, float* C, const int* ldc, float* work, int* info, std::size_t uploLength);
// clang-format on
}
