// The triangular solve with the singularity test of LAPACK: only the diagonal comes to the
// host; the solve itself is the GPU trsm.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "core/Status.h"
#include "cudalib/Copies.h"
#include "drivers/LeastSquares.h"

namespace orva {
namespace {

// The 1-based position of the first exactly zero element of the diagonal of A, or 0.
template <class T>
int FirstZeroOnDiagonal(int n, const T* A, int lda) {
    std::vector<T> diagonal(static_cast<std::size_t>(n));
    const std::int64_t diagonalStride = std::int64_t{lda} + 1;  // lda may be INT_MAX
    cudalib::CopyMatrixToHost<T>(1, n, diagonal.data(), 1, A, diagonalStride);
    const auto zero = std::find_if(diagonal.begin(), diagonal.end(), IsZero<T>);
    return zero == diagonal.end() ? 0 : static_cast<int>(zero - diagonal.begin()) + 1;
}

}  // namespace

template <class T>
void trtrs(char uplo, char trans, char diag, int n, int nrhs, T* A, int lda, T* B, int ldb) {
    CheckArgsTrtrs(&uplo, &trans, &diag, n, nrhs, A, lda, B, ldb);
    if (n == 0) return;
    if (diag == 'N') {
        if (const int info = FirstZeroOnDiagonal(n, A, lda)) ThrowDataError(info);
    }
    trsm<T>('L', uplo, trans, diag, n, nrhs, One<T>(), A, lda, B, ldb);
}

template void trtrs<float>(char, char, char, int, int, float*, int, float*, int);
template void trtrs<Complex<float>>(char, char, char, int, int, Complex<float>*, int,
                                    Complex<float>*, int);

}  // namespace orva
