// The bidiagonal QR driver. The bidiagonal travels to the host once and back once; the singular
// vectors stay on the GPU. VT is worked on as W = VT^T, so that the rotations of its rows become
// rotations of columns, which the rotation kernel applies with one thread per row, as for U; a
// square VT is transposed in place, any other gets a buffer for the call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "blas/Cublas.h"
#include "core/Status.h"
#include "cudalib/Copies.h"
#include "cudalib/ManagedMemory.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/Bdsqr.h"
#include "drivers/HostLapack.h"
#include "lapack/Transpose.h"
#include "lapack/lasr.h"

namespace orva {
namespace {

// The host copy of the bidiagonal; e has n entries, so that it is never empty.
struct HostBidiagonal {
    explicit HostBidiagonal(int order)
        : n(order), d(static_cast<std::size_t>(order)), e(static_cast<std::size_t>(order)) {}

    void Download(const float* deviceD, const float* deviceE) {
        cudalib::CopyToHost<float>(n, d.data(), deviceD);
        cudalib::CopyToHost<float>(n - 1, e.data(), deviceE);
    }
    void Upload(float* deviceD, float* deviceE) const {
        cudalib::CopyToDevice<float>(n, deviceD, d.data());
        cudalib::CopyToDevice<float>(n - 1, deviceE, e.data());
    }
    int NonFinite() const {
        const auto bad = [](float x) { return !std::isfinite(x); };
        return static_cast<int>(std::count_if(d.begin(), d.end(), bad) +
                                std::count_if(e.begin(), e.end() - 1, bad));
    }
    int NonzeroOffDiagonal() const {
        return static_cast<int>(
            std::count_if(e.begin(), e.end() - 1, [](float x) { return x != 0; }));
    }
    float& D(int i) { return d[static_cast<std::size_t>(i) - 1]; }

    const int n;
    std::vector<float> d, e;
};

// VT in its working form W = VT^T (ncvt x n) from construction until Restore. A failure in
// between leaves a square VT transposed and any other VT untouched.
template <class T>
class WorkingVt {
  public:
    WorkingVt(int n, int ncvt, T* VT, int ldvt)
        : n_(n),
          ncvt_(ncvt),
          ldvt_(ldvt),
          VT_(VT),
          buffer_(Separate() ? cudalib::Extents(static_cast<std::size_t>(ncvt),
                                                static_cast<std::size_t>(n), 1)
                             : cudalib::Extents(),
                  nullptr, false) {
        if (ncvt_ == n_) TransposeInplace<T, false>(VT_, ldvt_, n_);
        if (Separate()) Transpose<T, false>(buffer_.data(), ncvt_, VT_, ldvt_, n_, ncvt_);
    }

    MatrixRef<T> W() const {
        if (Separate()) return MatrixRef<T>(buffer_.data(), ncvt_, n_, ncvt_);
        return MatrixRef<T>(ncvt_ == 0 ? nullptr : VT_, ncvt_, n_, ldvt_);
    }

    void Restore() {
        if (ncvt_ == n_) TransposeInplace<T, false>(VT_, ldvt_, n_);
        if (Separate()) Transpose<T, false>(VT_, ldvt_, buffer_.data(), ncvt_, ncvt_, n_);
    }

  private:
    bool Separate() const { return ncvt_ > 0 && ncvt_ != n_; }

    const int n_, ncvt_, ldvt_;
    T* const VT_;
    cudalib::ManagedMemory<T, cudalib::CudaAllocator> buffer_;
};

// The singular vectors on the device: W (ncvt x n, VT transposed) and U (nru x n), either
// with no rows when it is not computed. A step's rotations reach the device buffer in one
// synchronous copy, which also waits for the launches of the step before, the last readers of
// the buffer.
template <class T>
class DeviceVectors final : public BdsqrVectors {
  public:
    DeviceVectors(int n, MatrixRef<T> W, MatrixRef<T> U, float* rotations)
        : n_(n), W_(W), U_(U), rotations_(rotations) {}

    void LowerToUpper(const float* rotations) override {
        Upload(rotations);
        Rotate(U_, 'F', 1, n_, 0);
    }

    void Rotate2x2(int i, float cosr, float sinr, float cosl, float sinl) override {
        if (W_.rows > 0) CublasRot<T>(W_.rows, W_(1, i), 1, W_(1, i + 1), 1, cosr, T(sinr));
        if (U_.rows > 0) CublasRot<T>(U_.rows, U_(1, i), 1, U_(1, i + 1), 1, cosl, T(sinl));
    }

    void Sweep(BdsqrSweep sweep, int ll, int m, const float* rotations) override {
        const bool down = sweep == BdsqrSweep::ZeroShiftDown || sweep == BdsqrSweep::ShiftedDown;
        Upload(rotations);
        Rotate(W_, down ? 'F' : 'B', ll, m, down ? 0 : 2);
        Rotate(U_, down ? 'F' : 'B', ll, m, down ? 2 : 0);
    }

    // Row i of VT, a column of W, negated.
    void NegateVt(int i) {
        if (W_.rows > 0) CublasScal<T>(W_.rows, -1.0f, W_(1, i), 1);
    }

    // Singular pair i exchanged with pair j.
    void Swap(int i, int j) {
        if (W_.rows > 0) CublasSwap<T>(W_.rows, W_(1, i), 1, W_(1, j), 1);
        if (U_.rows > 0) CublasSwap<T>(U_.rows, U_(1, i), 1, U_(1, j), 1);
    }

  private:
    void Upload(const float* rotations) {
        cudalib::CopyToDevice<float>(4 * static_cast<std::int64_t>(n_), rotations_, rotations);
    }

    // Columns ll .. m of X by the rotations of segments (segment, segment + 1).
    void Rotate(const MatrixRef<T>& X, char direct, int ll, int m, int segment) {
        if (X.rows == 0) return;
        float* c = rotations_ + static_cast<std::ptrdiff_t>(segment) * (n_ - 1);
        Lasr<T>('R', 'V', direct, X.rows, m - ll + 1, c, c + (n_ - 1), X(1, ll), X.ld);
    }

    const int n_;
    const MatrixRef<T> W_, U_;
    float* const rotations_;
};

// After convergence: a negative singular value changes sign, and so does its row of VT.
template <class T>
void MakeNonNegative(HostBidiagonal& b, DeviceVectors<T>& vectors) {
    for (int i = 1; i <= b.n; ++i) {
        if (b.D(i) < 0) {
            b.D(i) = -b.D(i);
            vectors.NegateVt(i);
        }
    }
}

// Selection sort into decreasing order, the smallest value moved to the end first: of equal
// smallest values the last one moves, and a value already in place causes no exchange.
template <class T>
void SortDecreasing(HostBidiagonal& b, DeviceVectors<T>& vectors) {
    for (int last = b.n; last >= 2; --last) {
        int isub = 1;
        for (int j = 2; j <= last; ++j)
            if (b.D(j) <= b.D(isub)) isub = j;
        if (isub != last) {
            std::swap(b.D(isub), b.D(last));
            vectors.Swap(isub, last);
        }
    }
}

// The iteration with singular vectors, up to the return of VT to its layout; whether it
// converged.
template <class T>
bool WithVectors(bool lower, HostBidiagonal& b, int ncvt, int nru, T* VT, int ldvt, T* U, int ldu,
                 float* rotations) {
    WorkingVt<T> vt(b.n, ncvt, VT, ldvt);
    DeviceVectors<T> vectors(b.n, vt.W(), MatrixRef<T>(U, nru, b.n, ldu), rotations);
    const bool converged =
        BdsqrIterate(lower, b.n, b.d.data(), b.e.data(), BdsqrIterationLimit(b.n), vectors);
    if (converged) MakeNonNegative(b, vectors);
    SortDecreasing(b, vectors);
    vt.Restore();
    return converged;
}

}  // namespace

template <class T>
void bdsqr(char uplo, int n, int ncvt, int nru, int ncc, float* d, float* e, T* VT, int ldvt, T* U,
           int ldu, T* C, int ldc) {
    CheckArgsBdsqr(&uplo, n, ncvt, nru, ncc, d, e, VT, ldvt, U, ldu, C, ldc);
    if (n == 0) return;
    HostBidiagonal b(n);
    const cudalib::PoolBuffer<float> rotations = cudalib::MemoryPool<float>::request(
        4 * static_cast<std::int64_t>(n), cudalib::StreamHandle(nullptr));
    b.Download(d, e);
    // Such values have no meaningful result: the host's quotient-difference step would return
    // wrong values or report through its error handler, which prints, and the iteration would
    // carry NaN to its limit.
    if (const int bad = b.NonFinite()) ThrowDataError(bad);
    bool converged = true;
    if (ncvt == 0 && nru == 0) {
        HostLasq1(n, b.d.data(), b.e.data());
    } else {
        converged = WithVectors<T>(uplo == 'L', b, ncvt, nru, VT, ldvt, U, ldu, rotations.data());
    }
    b.Upload(d, e);
    if (!converged) ThrowDataError(b.NonzeroOffDiagonal());
}

#define ORVA_BDSQR(T) \
    template void bdsqr<T>(char, int, int, int, int, float*, float*, T*, int, T*, int, T*, int);
ORVA_BDSQR(float)
ORVA_BDSQR(Complex<float>)
#undef ORVA_BDSQR

}  // namespace orva
