// Least squares and minimum norm solutions of full-rank systems: by A = Q R when A has at least
// as many rows as columns, by A = L Q otherwise. The factorisation, the products with Q and the
// triangular solves do all the work; gels itself moves nothing between host and device. A and
// B are taken as they come: nothing is scaled.
#include <algorithm>

#include "core/Options.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/Householder.h"
#include "drivers/LeastSquares.h"
#include "lapack/LASET.h"
#include "lapack/Set.h"

namespace orva {
namespace {

// One system with its right-hand sides and the scalar factors of the factorisation.
template <class T>
struct System {
    int m, n, nrhs;
    T* A;
    int lda;
    T* tau;
    MatrixRef<T> B;
};

// m >= n. Least squares: R X = (Q^H B)(1:n). Minimum norm of A^H X = B: X = Q (R^-H B; 0).
template <class T>
void SolveByQr(const System<T>& s, bool transposed) {
    geqrf<T>(s.m, s.n, s.A, s.lda, s.tau);
    if (!transposed) {
        ormqr<T>('L', NormalizeTrans<T>('C'), s.m, s.nrhs, s.n, s.A, s.lda, s.tau, s.B(1, 1),
                 s.B.ld);
        trtrs<T>('U', 'N', 'N', s.n, s.nrhs, s.A, s.lda, s.B(1, 1), s.B.ld);
    } else {
        trtrs<T>('U', 'C', 'N', s.n, s.nrhs, s.A, s.lda, s.B(1, 1), s.B.ld);
        SetMatrix<0>(s.m - s.n, s.nrhs, s.B(s.n + 1, 1), s.B.ld);
        ormqr<T>('L', 'N', s.m, s.nrhs, s.n, s.A, s.lda, s.tau, s.B(1, 1), s.B.ld);
    }
}

// m < n. Minimum norm: X = Q^H (L^-1 B; 0). Least squares of A^H X = B: L^H X = (Q B)(1:m).
template <class T>
void SolveByLq(const System<T>& s, bool transposed) {
    gelqf<T>(s.m, s.n, s.A, s.lda, s.tau);
    if (!transposed) {
        trtrs<T>('L', 'N', 'N', s.m, s.nrhs, s.A, s.lda, s.B(1, 1), s.B.ld);
        SetMatrix<0>(s.n - s.m, s.nrhs, s.B(s.m + 1, 1), s.B.ld);
        ormlq<T>('L', NormalizeTrans<T>('C'), s.n, s.nrhs, s.m, s.A, s.lda, s.tau, s.B(1, 1),
                 s.B.ld);
    } else {
        ormlq<T>('L', 'N', s.n, s.nrhs, s.m, s.A, s.lda, s.tau, s.B(1, 1), s.B.ld);
        trtrs<T>('L', 'C', 'N', s.m, s.nrhs, s.A, s.lda, s.B(1, 1), s.B.ld);
    }
}

}  // namespace

template <class T>
void gels(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb) {
    CheckArgsGels(&trans, m, n, nrhs, A, lda, B, ldb);
    const cudalib::PoolBuffer<T> tau =
        cudalib::MemoryPool<T>::request(std::min(m, n), cudalib::StreamHandle(nullptr));
    // With nothing to solve every solution is zero; A is not touched.
    if (std::min({m, n, nrhs}) == 0) {
        Laset<T>('F', std::max(m, n), nrhs, T(0), T(0), B, ldb);
        return;
    }
    const System<T> system{
        m, n, nrhs, A, lda, tau.data(), MatrixRef<T>(B, std::max(m, n), nrhs, ldb)};
    if (m >= n) {
        SolveByQr(system, trans != 'N');
    } else {
        SolveByLq(system, trans != 'N');
    }
}

template void gels<float>(char, int, int, int, float*, int, float*, int);
template void gels<Complex<float>>(char, int, int, int, Complex<float>*, int, Complex<float>*, int);

}  // namespace orva
