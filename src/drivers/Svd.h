// The singular value decomposition A = U S V^H of a matrix in GPU memory, for T = float and
// orva::Complex<float>. Arguments, results and argument numbering are LAPACK's; failures are
// exceptions.
#pragma once

namespace orva {

// s (min(m, n) floats, decreasing) := the singular values of the m x n matrix A. jobu 'A' puts
// all m left singular vectors in U, 'S' the first min(m, n), 'O' the first min(m, n) over A, 'N'
// none; jobvt does the same for the rows of V^H in VT. A is overwritten whatever the options.
// A is not scaled first. A data error of the bidiagonal iteration (entries that are not finite,
// or no convergence, status 8) ends the call at once: s holds the bidiagonal's diagonal (after
// no convergence its current one, sorted), and A, U and VT what the steps up to the iteration
// and the iteration itself made of them.
template <class T>
void gesvd(char jobu, char jobvt, int m, int n, T* A, int lda, float* s, T* U, int ldu, T* VT,
           int ldvt);

// Upper-cases both letters in place; the pointers are tested last, and only when m and n are
// nonzero.
void CheckArgsGesvd(char* jobu, char* jobvt, int m, int n, const void* A, int lda, const void* s,
                    const void* U, int ldu, const void* VT, int ldvt);

}  // namespace orva
