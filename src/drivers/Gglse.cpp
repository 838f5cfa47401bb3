// Equality-constrained least squares: minimise |c - A x| subject to B x = d, by the generalized
// RQ factorisation of (B, A). With B Q^H = (0 T12) and Z^H A Q^H = (R11 R12; 0 R22), the
// constraints fix x2 = T12^-1 d, the least-squares part fixes x1 = R11^-1 (c1 - R12 x2), and
// x = Q^H (x1; x2). Every step runs on the GPU; the host takes part only inside the
// factorisations, the products with Q and the singularity tests of the triangular solves.
#include <algorithm>

#include "blas/Cublas.h"
#include "blas/Scalars.h"
#include "core/Options.h"
#include "core/Status.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/Householder.h"
#include "drivers/LeastSquares.h"

namespace orva {
namespace {

template <class T>
struct Problem {
    int m, n, p;
    MatrixRef<T> A, B;
    VectorRef<T> c, d, x;
};

// A singular triangle that solve finds becomes data error info of the whole problem; any
// other failure passes unchanged.
template <class Solve>
void SingularAs(int info, Solve solve) {
    try {
        solve();
    } catch (const InfoException& e) {
        if (e.info() > 0) ThrowDataError(info);
        throw;
    }
}

// x2 := T12^-1 d (also left in d), then c1 := c1 - R12 x2.
template <class T>
void SolveConstraints(const Problem<T>& q) {
    const int r11 = q.n - q.p;  // the order of R11
    SingularAs(1, [&] { trtrs<T>('U', 'N', 'N', q.p, 1, q.B(1, r11 + 1), q.B.ld, q.d(1), q.p); });
    CublasCopy<T>(q.p, q.d(1), 1, q.x(r11 + 1), 1);
    CublasGemv<T>('N', r11, q.p, MinusOne<T>(), q.A(1, r11 + 1), q.A.ld, q.d(1), 1, One<T>(),
                  q.c(1), 1);
}

// x1 := R11^-1 c1 (also left in c1).
template <class T>
void SolveLeastSquares(const Problem<T>& q) {
    const int r11 = q.n - q.p;  // the order of R11
    SingularAs(2, [&] { trtrs<T>('U', 'N', 'N', r11, 1, q.A(1, 1), q.A.ld, q.c(1), r11); });
    CublasCopy<T>(r11, q.c(1), 1, q.x(1), 1);
}

// c(n - p + 1 .. m) becomes the part of Z^H (c - A x) whose squares sum to the residual.
template <class T>
void FormResidual(const Problem<T>& q) {
    const int r11 = q.n - q.p;  // the order of R11
    int nr = q.p;
    if (q.m < q.n) {
        nr = q.m + q.p - q.n;
        if (nr > 0)
            CublasGemv<T>('N', nr, q.n - q.m, MinusOne<T>(), q.A(r11 + 1, q.m + 1), q.A.ld,
                          q.d(nr + 1), 1, One<T>(), q.c(r11 + 1), 1);
    }
    if (nr <= 0) return;
    CublasTrmv<T>('U', 'N', 'N', nr, q.A(r11 + 1, r11 + 1), q.A.ld, q.d(1), 1);
    CublasAxpy<T>(nr, MinusOne<T>(), q.d(1), 1, q.c(r11 + 1), 1);
}

template <class T>
cudalib::PoolBuffer<T> Factors(int count) {
    return cudalib::MemoryPool<T>::request(count, cudalib::StreamHandle(nullptr));
}

}  // namespace

template <class T>
void ggrqf(int m, int p, int n, T* A, int lda, T* taua, T* B, int ldb, T* taub) {
    CheckArgsGgrqf(m, p, n, A, lda, taua, B, ldb, taub);
    const MatrixRef<T> a(A, m, n, lda);
    gerqf<T>(m, n, A, lda, taua);
    ormrq<T>('R', NormalizeTrans<T>('C'), p, n, std::min(m, n), a(std::max(1, m - n + 1), 1), lda,
             taua, B, ldb);
    geqrf<T>(p, n, B, ldb, taub);
}

template <class T>
void gglse(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x) {
    CheckArgsGglse(m, n, p, A, lda, B, ldb, c, d, x);
    if (n == 0) return;
    const int mn = std::min(m, n);
    const cudalib::PoolBuffer<T> taub = Factors<T>(p);
    const cudalib::PoolBuffer<T> taua = Factors<T>(mn);
    const Problem<T> q{m,
                       n,
                       p,
                       MatrixRef<T>(A, m, n, lda),
                       MatrixRef<T>(B, p, n, ldb),
                       VectorRef<T>(c, m),
                       VectorRef<T>(d, p),
                       VectorRef<T>(x, n)};
    ggrqf<T>(p, m, n, B, ldb, taub.data(), A, lda, taua.data());
    ormqr<T>('L', NormalizeTrans<T>('C'), m, 1, mn, A, lda, taua.data(), c, std::max(1, m));
    if (p > 0) SolveConstraints(q);
    if (n > p) SolveLeastSquares(q);
    FormResidual(q);
    ormrq<T>('L', NormalizeTrans<T>('C'), n, 1, p, B, ldb, taub.data(), x, n);
}

template void ggrqf<float>(int, int, int, float*, int, float*, float*, int, float*);
template void ggrqf<Complex<float>>(int, int, int, Complex<float>*, int, Complex<float>*,
                                    Complex<float>*, int, Complex<float>*);
template void gglse<float>(int, int, int, float*, int, float*, int, float*, float*, float*);
template void gglse<Complex<float>>(int, int, int, Complex<float>*, int, Complex<float>*, int,
                                    Complex<float>*, Complex<float>*, Complex<float>*);

}  // namespace orva
