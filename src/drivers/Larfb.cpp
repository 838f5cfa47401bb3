// The block reflector H = I - Y T Y^H of k reflectors applied to a device matrix C, from the
// left (C := H C or H^H C) or from the right (C := C H or C H^H). Y is nq x k: V itself when
// the reflectors are stored in columns, V^H when they are stored in rows. Y1, the k x k block
// that meets C1, is unit triangular and is read from V1's strict triangle alone, so V may lie
// in a factored matrix whose other triangle holds R or L. All work is queued on the default
// stream through one pool buffer W of k columns; nothing waits for it.
#include <algorithm>
#include <cstdint>

#include "blas/Cublas.h"
#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "core/Options.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/Householder.h"
#include "lapack/Copy.h"
#include "lapack/Subtract.h"
#include "lapack/Transpose.h"

namespace orva {
namespace {

// One application: where V1, V2, C1 and C2 lie, and the letters of the products, worked out
// from the four options before anything is queued.
template <class T>
class BlockReflector {
  public:
    BlockReflector(char side, char trans, char direct, char storev, int m, int n, int k, const T* V,
                   int ldv, const T* factor, int ldt, T* C, int ldc, T* W, int ldw)
        : m_(m), n_(n), k_(k), ldv_(ldv), ldt_(ldt), ldc_(ldc), ldw_(ldw), t_(factor), W_(W) {
        const bool left = side == 'L', forward = direct == 'F', columns = storev == 'C';
        const int nq = left ? m : n;
        rest_ = nq - k;
        // Positions along the order of H: V1 and C1 start at first1, V2 and C2 at first2.
        const int first1 = forward ? 1 : nq - k + 1;
        const int first2 = forward ? k + 1 : 1;
        const MatrixRef<const T> v(V, 0, 0, ldv);
        const MatrixRef<T> c(C, m, n, ldc);
        V1_ = columns ? v(first1, 1) : v(1, first1);
        V2_ = columns ? v(first2, 1) : v(1, first2);
        C1_ = left ? c(first1, 1) : c(1, first1);
        C2_ = left ? c(first2, 1) : c(1, first2);
        yTriangle_ = columns == forward ? 'L' : 'U';
        tTriangle_ = forward ? 'U' : 'L';
        yOp_ = columns ? 'N' : opC_;
        yAdjoint_ = columns ? opC_ : 'N';
        // Every trans but 'N' asks for H^H, for either element type and from either side. From
        // the left W holds C^H Y, so H C needs W T^H.
        const bool adjoint = trans != 'N';
        tOp_ = left != adjoint ? opC_ : 'N';
    }

    // W := C^H Y T^op, C2 -= Y2 W^H, C1 -= (W Y1^H)^H.
    void FromLeft() {
        Transpose<T, true>(W_, ldw_, C1_, ldc_, k_, n_);
        CublasTrmm<T>('R', yTriangle_, yOp_, 'U', n_, k_, One<T>(), V1_, ldv_, W_, ldw_);
        if (rest_ > 0)
            gemm<T>(opC_, yOp_, n_, k_, rest_, One<T>(), C2_, ldc_, V2_, ldv_, One<T>(), W_, ldw_);
        CublasTrmm<T>('R', tTriangle_, tOp_, 'N', n_, k_, One<T>(), t_, ldt_, W_, ldw_);
        if (rest_ > 0)
            gemm<T>(yOp_, opC_, rest_, n_, k_, MinusOne<T>(), V2_, ldv_, W_, ldw_, One<T>(), C2_,
                    ldc_);
        CublasTrmm<T>('R', yTriangle_, yAdjoint_, 'U', n_, k_, One<T>(), V1_, ldv_, W_, ldw_);
        SubtractMatrix<T>('N', 'C', k_, n_, C1_, ldc_, W_, ldw_);
    }

    // W := C Y T^op, C2 -= W Y2^H, C1 -= W Y1^H.
    void FromRight() {
        CopyMatrix<T>(m_, k_, W_, ldw_, C1_, ldc_);
        CublasTrmm<T>('R', yTriangle_, yOp_, 'U', m_, k_, One<T>(), V1_, ldv_, W_, ldw_);
        if (rest_ > 0)
            gemm<T>('N', yOp_, m_, k_, rest_, One<T>(), C2_, ldc_, V2_, ldv_, One<T>(), W_, ldw_);
        CublasTrmm<T>('R', tTriangle_, tOp_, 'N', m_, k_, One<T>(), t_, ldt_, W_, ldw_);
        if (rest_ > 0)
            gemm<T>('N', yAdjoint_, m_, rest_, k_, MinusOne<T>(), W_, ldw_, V2_, ldv_, One<T>(),
                    C2_, ldc_);
        CublasTrmm<T>('R', yTriangle_, yAdjoint_, 'U', m_, k_, One<T>(), V1_, ldv_, W_, ldw_);
        SubtractMatrix<T>('N', 'N', m_, k_, C1_, ldc_, W_, ldw_);
    }

  private:
    const char opC_ = NormalizeTrans<T>('C');
    const int m_, n_, k_, ldv_, ldt_, ldc_, ldw_;
    const T* const t_;  // the triangular factor
    T* const W_;
    int rest_;  // rows (left) or columns (right) of C2
    const T* V1_;
    const T* V2_;
    T* C1_;
    T* C2_;
    char yTriangle_;  // the stored triangle of V1
    char tTriangle_;
    char yOp_;       // Y = op(V)
    char yAdjoint_;  // Y^H = op(V)
    char tOp_;
};

}  // namespace

template <class T>
void larfb(char side, char trans, char direct, char storev, int m, int n, int k, const T* V,
           int ldv, const T* T_, int ldt, T* C, int ldc) {
    CheckArgsLarfb(&side, &trans, &direct, &storev, m, n, k, V, ldv, T_, ldt, C, ldc);
    AssertOneOf(side, "LR");
    AssertOneOf(trans, "NTC");
    AssertOneOf(direct, "FB");
    AssertOneOf(storev, "CR");
    const bool left = side == 'L';
    const int ldw = std::max(1, left ? n : m);
    const cudalib::PoolBuffer<T> W = cudalib::MemoryPool<T>::request(
        static_cast<std::int64_t>(ldw) * k, cudalib::StreamHandle(nullptr));
    if (m == 0 || n == 0 || k == 0) return;
    BlockReflector<T> H(side, trans, direct, storev, m, n, k, V, ldv, T_, ldt, C, ldc, W.data(),
                        ldw);
    if (left) {
        H.FromLeft();
    } else {
        H.FromRight();
    }
}

template void larfb<float>(char, char, char, char, int, int, int, const float*, int, const float*,
                           int, float*, int);
template void larfb<Complex<float>>(char, char, char, char, int, int, int, const Complex<float>*,
                                    int, const Complex<float>*, int, Complex<float>*, int);

}  // namespace orva
