/*
 * Validates the arguments of the BLAS routines. The checks upper-case the option letters first and
 * then put their conditions to Require in a fixed order, so when several arguments are bad the
 * first test decides the code. The level-3 checks test dimensions before arrays and return early
 * when the result is empty, so null arrays pass there; gemv and symv have no such exit. Related
 * routines share a helper and differ by a flag or a string of accepted letters.
 */
#include "blas/Checks.h"

#include "core/Options.h"
#include "core/Status.h"

namespace {

// Argument k is bad unless ok.
void Require(bool ok, int k) {
    if (!ok) ThrowArgumentError(-k);
}

// A leading dimension held to this bound must be at least 1 even when the operand has no rows:
// AtLeastOne(0) is 1.
int AtLeastOne(int x) { return x > 1 ? x : 1; }

void Upper(char& c) { c = UpperCase(c); }

}  // namespace

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void CheckArgsGemm(char& transa, char& transb, int m, int n, int k, const void* A, int lda,
                   const void* B, int ldb, const void* C, int ldc) {
    Upper(transa);
    Upper(transb);
    Require(IsOneOf(transa, "NTC"), 1);
    Require(IsOneOf(transb, "NTC"), 2);
    Require(m >= 0, 3);
    Require(n >= 0, 4);
    Require(k >= 0, 5);
    // A is stored m by k for 'N' and k by m otherwise, so with m 4 and k 3 a transposed A needs an
    // lda of 3, not 4.
    Require(lda >= (transa == 'N' ? m : k), 8);
    Require(ldb >= (transb == 'N' ? k : n), 10);
    Require(ldc >= m, 13);
    // An empty C ends the check before the arrays are looked at, so null pointers are accepted,
    // but a bad lda has already raised -8.
    if (m == 0 || n == 0) return;
    // With k 0, A and B hold no elements and may be null.
    if (k != 0) Require(A, 7);
    if (k != 0) Require(B, 9);
    Require(C, 12);  // C has elements, which beta scales also when k is 0
}

void CheckArgsGemv(char& trans, int m, int n, const void* A, int lda, const void* x, int incx,
                   const void* y, int incy) {
    Upper(trans);
    Require(IsOneOf(trans, "NTC"), 1);
    Require(m >= 0, 2);
    Require(n >= 0, 3);
    // There is no early return for m or n 0, so null arrays are refused even for an empty matrix.
    Require(A, 5);
    Require(lda >= AtLeastOne(m), 6);
    Require(x, 7);
    Require(y, 10);
    Require(incx != 0, 8);  // a negative increment runs the vector backwards; 0 is no layout
    Require(incy != 0, 11);
}

void CheckArgsSymv(char* uplo, int n, const void* A, int lda, const void* x, int incx,
                   const void* y, int incy) {
    Upper(*uplo);
    Require(IsOneOf(*uplo, "UL"), 1);
    Require(n >= 0, 2);
    Require(A, 4);
    Require(lda >= AtLeastOne(n), 5);
    Require(x, 6);
    // Tested before y, so an incx below 1 together with a null y raises the unimplemented status,
    // not -9.
    if (incx < 1) ThrowFeatNotImpl();
    Require(y, 9);
    if (incy < 1) ThrowFeatNotImpl();
}

namespace {

// trsm and trmm differ only in whether the leading dimensions have a floor of one.
void CheckTriangular(char& side, char& uplo, char& transa, char& diag, int m, int n, const void* A,
                     int lda, const void* B, int ldb, bool floorOfOne) {
    Upper(side);
    Upper(uplo);
    Upper(transa);
    Upper(diag);
    Require(IsOneOf(side, "LR"), 1);
    Require(IsOneOf(uplo, "LU"), 2);
    Require(IsOneOf(transa, "NTC"), 3);
    Require(IsOneOf(diag, "UN"), 4);
    Require(m >= 0, 5);
    Require(n >= 0, 6);
    // A is square, of order m on the left and n on the right, while B is m by n either way. For
    // side 'R' with m 5 and n 3, lda must be at least 3 and ldb at least 5.
    const int order = side == 'L' ? m : n;
    // With side 'L' and m 0, an lda of 0 passes for trsm but raises -9 for trmm.
    Require(lda >= (floorOfOne ? AtLeastOne(order) : order), 9);
    Require(ldb >= (floorOfOne ? AtLeastOne(m) : m), 11);
    if (m == 0 || n == 0) return;
    Require(A, 8);
    Require(B, 10);
}

}  // namespace

void CheckArgsTrsm(char& side, char& uplo, char& transa, char& diag, int m, int n, const void* A,
                   int lda, const void* B, int ldb) {
    CheckTriangular(side, uplo, transa, diag, m, n, A, lda, B, ldb, false);
}

void CheckArgsTrmm(char& side, char& uplo, char& transa, char& diag, int m, int n, const void* A,
                   int lda, const void* B, int ldb) {
    CheckTriangular(side, uplo, transa, diag, m, n, A, lda, B, ldb, true);
}

void CheckArgsSymm(char* side, char* uplo, int m, int n, const void* A, int lda, const void* B,
                   int ldb, const void* C, int ldc) {
    Upper(*side);
    Upper(*uplo);
    Require(IsOneOf(*side, "LR"), 1);
    Require(IsOneOf(*uplo, "UL"), 2);
    Require(m >= 0, 3);
    Require(n >= 0, 4);
    // There is no floor of one here, so an operand without rows may have a leading dimension of 0.
    Require(lda >= (*side == 'L' ? m : n), 7);
    Require(ldb >= m, 9);
    Require(ldc >= m, 12);
    if (m == 0 || n == 0) return;
    Require(A, 6);
    Require(B, 8);
    Require(C, 11);
}

void CheckArgsHemm(char* side, char* uplo, int m, int n, const void* A, int lda, const void* B,
                   int ldb, const void* C, int ldc) {
    CheckArgsSymm(side, uplo, m, n, A, lda, B, ldb, C, ldc);
}

namespace {

// syrk and herk differ in the transpose letters they take.
void CheckRankK(char& uplo, char& trans, int n, int k, const void* A, int lda, const void* C,
                int ldc, const char* transposes) {
    Upper(uplo);
    Upper(trans);
    Require(IsOneOf(uplo, "UL"), 1);
    Require(IsOneOf(trans, transposes), 2);
    Require(n >= 0, 3);
    Require(k >= 0, 4);
    // The floor of one holds even when n is 0, since the exit for an empty C comes later.
    Require(lda >= AtLeastOne(trans == 'N' ? n : k), 7);
    Require(ldc >= AtLeastOne(n), 10);
    if (n == 0) return;
    if (k != 0) Require(A, 6);
    Require(C, 9);  // C has elements, which beta scales also when k is 0
}

// syr2k and her2k differ in the transpose letters they take.
void CheckRank2K(char* uplo, char* trans, int n, int k, const void* A, int lda, const void* B,
                 int ldb, const void* C, int ldc, const char* transposes) {
    Upper(*uplo);
    Upper(*trans);
    Require(IsOneOf(*uplo, "LU"), 1);
    Require(IsOneOf(*trans, transposes), 2);
    Require(n >= 0, 3);
    Require(k >= 0, 4);
    // A and B have the same shape, n by k for 'N' and k by n otherwise, so one bound serves both.
    const int rows = *trans == 'N' ? n : k;
    Require(lda >= rows, 7);
    Require(ldb >= rows, 9);
    Require(ldc >= n, 12);
    if (n == 0) return;
    if (k != 0) Require(A, 6);
    if (k != 0) Require(B, 8);
    Require(C, 11);  // C has elements, which beta scales also when k is 0
}

}  // namespace

void CheckArgsSyrk(char& uplo, char& trans, int n, int k, const void* A, int lda, const void* C,
                   int ldc) {
    // 'C' is refused with -2 for the real types too, since the check does not know the element
    // type.
    CheckRankK(uplo, trans, n, k, A, lda, C, ldc, "TN");
}

// 'T' has no defined result for a Hermitian update and is refused.
void CheckArgsHerk(char& uplo, char& trans, int n, int k, const void* A, int lda, const void* C,
                   int ldc) {
    CheckRankK(uplo, trans, n, k, A, lda, C, ldc, "NC");
}

void CheckArgsSyr2k(char* uplo, char* trans, int n, int k, const void* A, int lda, const void* B,
                    int ldb, const void* C, int ldc) {
    CheckRank2K(uplo, trans, n, k, A, lda, B, ldb, C, ldc, "NT");
}

void CheckArgsHer2k(char* uplo, char* trans, int n, int k, const void* A, int lda, const void* B,
                    int ldb, const void* C, int ldc) {
    CheckRank2K(uplo, trans, n, k, A, lda, B, ldb, C, ldc, "NC");
}
