// The host LAPACK routines that the benchmarks time beside ours, by their Fortran names.
#pragma once

#include <cstddef>

extern "C" {
// Scalars go by address, as Fortran expects, and matrices are stored by columns. A and B are
// overwritten, by the factors and the solution, so a caller that repeats a run must restore both.
void sgesv_(const int* n, const int* nrhs, float* A, const int* lda, int* ipiv, float* B,
            const int* ldb, int* info);
// With lwork = -1 the routine only writes the best workspace size to work[0].
void sgeqrf_(const int* m, const int* n, float* A, const int* lda, float* tau, float* work,
             const int* lwork, int* info);
// transLength is the length of trans, passed by value after the declared arguments; a one-letter
// option passes 1.
void sgels_(const char* trans, const int* m, const int* n, const int* nrhs, float* A,
            const int* lda, float* B, const int* ldb, float* work, const int* lwork, int* info,
            std::size_t transLength);
void sgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, float* A,
             const int* lda, float* S, float* U, const int* ldu, float* VT, const int* ldvt,
             float* work, const int* lwork, int* info, std::size_t jobuLength,
             std::size_t jobvtLength);
// iwork needs 8 min(m, n) elements, whatever lwork is.
void sgesdd_(const char* jobz, const int* m, const int* n, float* A, const int* lda, float* S,
             float* U, const int* ldu, float* VT, const int* ldvt, float* work, const int* lwork,
             int* iwork, int* info, std::size_t jobzLength);
}
