// The generation of Q or P^H from the reflectors of the bidiagonal reduction. Reflectors that
// start on the diagonal go to orgqr or orglq unchanged. Those of a reduction that stored them
// one position off the diagonal (Q of a wide matrix, P^H of a tall one) are first moved onto it
// by the GPU, which leaves the first row and column free for those of the identity; the
// trailing square block is then generated from them.
#include <algorithm>
#include <cctype>

#include "core/Options.h"
#include "core/Status.h"
#include "cudalib/Mirrors.h"
#include "drivers/Bidiagonal.h"
#include "drivers/Householder.h"
#include "lapack/Set.h"
#include "lapack/brd.h"

namespace orva {

void CheckArgsOrgbr(char* vect, int m, int n, int k, const void* A, int lda, const void* tau) {
    *vect = static_cast<char>(std::toupper(static_cast<unsigned char>(*vect)));
    const bool wantq = *vect == 'Q';
    if (!IsOneOf(*vect, "PQ")) ThrowArgumentError(-1);
    if (m < 0) ThrowArgumentError(-2);
    if (n < 0 || (wantq && (n > m || n < std::min(m, k))) ||
        (!wantq && (m > n || m < std::min(n, k))))
        ThrowArgumentError(-3);
    if (k < 0) ThrowArgumentError(-4);
    if (lda < std::max(1, m)) ThrowArgumentError(-6);
    if (m == 0 || n == 0) return;
    if (A == nullptr) ThrowArgumentError(-5);
    if (tau == nullptr) ThrowArgumentError(-7);
}

namespace {

// Q of an m x k reduction with m < k: the column reflectors, held below the subdiagonal, move
// one column right; row and column 1 become the identity's.
template <class T>
void ShiftColumnReflectors(int m, const MatrixRef<T>& A) {
    SetVector<0>(m - 1, A(1, 2), A.ld);
    OrgbrCopy<T>('L', m, A.ptr, A.ld);
    SetSingle<1>(A(1, 1));
    SetVector<0>(m - 1, A(2, 1), 1);
}

// P^H of a k x n reduction with k >= n: the row reflectors, held right of the superdiagonal,
// move one row down; row and column 1 become the identity's. Row 1 is cleared only after the
// shift, which reads it.
template <class T>
void ShiftRowReflectors(int n, const MatrixRef<T>& A) {
    SetSingle<1>(A(1, 1));
    SetVector<0>(n - 1, A(2, 1), 1);
    OrgbrCopy<T>('U', n, A.ptr, A.ld);
    SetVector<0>(n - 1, A(1, 2), A.ld);
}

}  // namespace

template <class T>
void orgbr(char vect, int m, int n, int k, T* A, int lda, T* tau) {
    CheckArgsOrgbr(&vect, m, n, k, A, lda, tau);
    if (m == 0 || n == 0) return;
    const MatrixRef<T> a(A, m, n, lda);
    if (vect == 'Q') {
        if (m >= k) return orgqr<T>(m, n, k, A, lda, tau);
        ShiftColumnReflectors(m, a);
        if (m > 1) orgqr<T>(m - 1, m - 1, m - 1, a(2, 2), lda, tau);
    } else {
        if (k < n) return orglq<T>(m, n, k, A, lda, tau);
        ShiftRowReflectors(n, a);
        if (n > 1) orglq<T>(n - 1, n - 1, n - 1, a(2, 2), lda, tau);
    }
}

template void orgbr<float>(char, int, int, int, float*, int, float*);
template void orgbr<Complex<float>>(char, int, int, int, Complex<float>*, int, Complex<float>*);

}  // namespace orva
