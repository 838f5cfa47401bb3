// The singular value decomposition of a real bidiagonal matrix by implicit QR sweeps, for
// singular vectors in GPU memory (T = float and orva::Complex<float>). The iteration runs on the
// host, on copies of the bidiagonal; the plane rotations of each sweep reach the GPU in one copy
// and are applied to the singular vectors in one launch per matrix. Results and argument
// numbering are LAPACK's; failures are exceptions.
#pragma once

#include <cublas_v2.h>

#include <cstdint>

#include "orvadev/Complex.h"

namespace orva {

// B = Q S P^T for the n x n bidiagonal B whose diagonal is d and off-diagonal e (device arrays
// of n and n - 1 floats; uplo 'U' upper, 'L' lower, either case): d := S, decreasing and
// non-negative, VT (n x ncvt) := P^T VT and U (nru x n) := U Q. With vectors e comes back zero;
// without, as the host's quotient-difference step leaves it. C is not referenced: ncc > 0 is not
// implemented (status 6).
// Data errors (status 8): values of d or e that are not finite, info their count, before
// anything else is done; an iteration that exhausts its limit of 6 n^2 inner steps, info the
// number of off-diagonal entries still nonzero, after d (sorted, signs as they were), e, VT and
// U have been written back.
template <class T>
void bdsqr(char uplo, int n, int ncvt, int nru, int ncc, float* d, float* e, T* VT, int ldvt, T* U,
           int ldu, T* C, int ldc);

// Upper-cases uplo in place; the pointers are tested last, and only when n > 0.
void CheckArgsBdsqr(char* uplo, int n, int ncvt, int nru, int ncc, const float* d, const float* e,
                    const void* VT, int ldvt, const void* U, int ldu, const void* C, int ldc);

// ---- The iteration on the host --------------------------------------------------------------

// 6 n^2, the limit on the inner steps of the iteration, in 64 bits: from order 18919 on it does
// not fit 32.
std::int64_t BdsqrIterationLimit(int n);

// The absolute threshold below which an off-diagonal entry is negligible, max(tol sminoa,
// 6 n^2 unfl), where sminoa estimates the smallest singular value over sqrt(n).
float BdsqrThreshold(int n, float sminoa);

// The four sweeps over a block: the bulge chased from the top down or from the bottom up, with
// a zero shift (which keeps tiny singular values to high relative accuracy) or a shifted one.
enum class BdsqrSweep { ZeroShiftDown, ZeroShiftUp, ShiftedDown, ShiftedUp };

// What the iteration does to the singular vectors, in its order; rows and columns are 1-based.
// rotations is the host array of 4n floats of the latest step, four segments of n - 1 entries
// at offsets 0, n - 1, 2 (n - 1) and 3 (n - 1); rotation k of a segment pair (c, s) maps the
// pair (u, v) of lines k and k + 1 to (c u + s v, c v - s u).
class BdsqrVectors {
  public:
    virtual ~BdsqrVectors() = default;
    // A lower bidiagonal made upper from the left: U := U Q0, with the rotations of segments 0
    // and 1 applied forward over columns 1 .. n.
    virtual void LowerToUpper(const float* rotations) = 0;
    // A 2 x 2 block at rows i and i + 1: rows i, i + 1 of VT by (cosr, sinr), columns i, i + 1
    // of U by (cosl, sinl).
    virtual void Rotate2x2(int i, float cosr, float sinr, float cosl, float sinl) = 0;
    // A sweep over rows ll .. m: a downward sweep applies segments 0, 1 to VT and 2, 3 to U
    // forward, an upward one segments 2, 3 to VT and 0, 1 to U backward.
    virtual void Sweep(BdsqrSweep sweep, int ll, int m, const float* rotations) = 0;
};

// Runs the iteration on the host bidiagonal d (n entries) and e (n - 1), lower or upper, until
// it is diagonal or more than maxit inner steps were taken; tells vectors each rotation it
// makes. Returns whether it converged. On return d holds the unsorted singular values with
// their signs (converged) or the current diagonal, and e zeros or the current off-diagonal.
bool BdsqrIterate(bool lower, int n, float* d, float* e, std::int64_t maxit, BdsqrVectors& vectors);

}  // namespace orva
