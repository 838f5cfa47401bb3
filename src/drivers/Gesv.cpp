// The solve with the LU factors, and gesv, which factors and solves. The interchanges and both
// triangular solves run on the GPU; only the pivots come to the host.
#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "core/Status.h"
#include "cudalib/Mirrors.h"
#include "drivers/Lu.h"
#include "lapack/LASWP.h"

namespace orva {

template <class T>
void getrs(char trans, int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb) {
    CheckArgsGetrs(trans, n, nrhs, A, lda, ipiv, B, ldb);
    if (n == 0 || nrhs == 0) return;
    if (trans != 'N') ThrowFeatNotImpl();
    {
        HostMirror<int> pivots(cudalib::Extents(n, 1, 1), ipiv, n, CopyIn);
        Laswp<T>(nrhs, B, ldb, 1, n, pivots.data(), 1);
    }
    trsm<T>('L', 'L', 'N', 'U', n, nrhs, One<T>(), A, lda, B, ldb);
    trsm<T>('L', 'U', 'N', 'N', n, nrhs, One<T>(), A, lda, B, ldb);
}

template <class T>
void gesv(int n, int nrhs, T* A, int lda, int* ipiv, T* B, int ldb) {
    CheckArgsGesv(n, nrhs, A, lda, ipiv, B, ldb);
    getrf<T>(n, n, A, lda, ipiv);
    getrs<T>('N', n, nrhs, A, lda, ipiv, B, ldb);
}

template void getrs<float>(char, int, int, float*, int, int*, float*, int);
template void getrs<Complex<float>>(char, int, int, Complex<float>*, int, int*, Complex<float>*,
                                    int);
template void gesv<float>(int, int, float*, int, int*, float*, int);
template void gesv<Complex<float>>(int, int, Complex<float>*, int, int*, Complex<float>*, int);

}  // namespace orva
