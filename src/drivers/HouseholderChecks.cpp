// The argument checks of the Householder family (geqrf aside), each in the reference order and
// numbering: one line per condition. Option letters are upper-cased in place first; pointers
// and leading dimensions that an empty problem never reaches are not tested.
#include <algorithm>

#include "blas/Checks.h"
#include "core/Options.h"
#include "core/Status.h"
#include "drivers/Householder.h"

namespace orva {
namespace {

// Argument k is bad unless ok.
void Require(bool ok, int k) {
    if (!ok) ThrowArgumentError(-k);
}

void Upper(char* c) { *c = UpperCase(*c); }

// The shared check of a factorisation of an m x n matrix, from which only `empty` exempts the
// pointers.
void CheckFactorisation(int m, int n, const void* A, int lda, const void* tau, bool empty) {
    Require(m >= 0, 1);
    Require(n >= 0, 2);
    Require(lda >= std::max(1, m), 4);
    if (empty) return;
    Require(A != nullptr, 3);
    Require(tau != nullptr, 5);
}

// The shared check of the products with Q; the reflectors lie in the rows of A (ormlq, ormrq)
// or in its columns (ormqr).
void CheckProduct(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                  const void* tau, const void* C, int ldc, bool reflectorsInRows) {
    Upper(side);
    Upper(trans);
    const int nq = *side == 'L' ? m : n;
    Require(IsOneOf(*side, "LR"), 1);
    Require(IsOneOf(*trans, "NTC"), 2);
    Require(m >= 0, 3);
    Require(n >= 0, 4);
    Require(k >= 0 && k <= nq, 5);
    Require(lda >= std::max(1, reflectorsInRows ? k : nq), 7);
    Require(ldc >= std::max(1, m), 10);
    if (m == 0 || n == 0 || k == 0) return;
    Require(A != nullptr, 6);
    Require(tau != nullptr, 8);
    Require(C != nullptr, 9);
}

}  // namespace

void LarfbVDims(int* rows, int* cols, char side, char storev, int m, int n, int k) {
    const int nq = side == 'L' ? m : n;
    *rows = 0;
    *cols = 0;
    if (storev == 'C') {
        *rows = std::max(1, nq);
        *cols = k;
    } else if (storev == 'R') {
        *rows = k;
        *cols = nq;
    }
}

void CheckArgsLarfb(char* side, char* trans, char* direct, char* storev, int m, int n, int k,
                    const void* V, int ldv, const void* T, int ldt, const void* C, int ldc) {
    for (char* letter : {side, trans, direct, storev}) Upper(letter);
    Require(IsOneOf(*side, "LR"), 1);
    Require(IsOneOf(*trans, "TNC"), 2);
    Require(IsOneOf(*direct, "FB"), 3);
    Require(IsOneOf(*storev, "CR"), 4);
    Require(m >= 0, 5);
    Require(n >= 0, 6);
    Require(k >= 0, 7);
    if (m == 0 || n == 0 || k == 0) return;
    int vRows = 0, vCols = 0;
    LarfbVDims(&vRows, &vCols, *side, *storev, m, n, k);
    Require(V != nullptr, 8);
    Require(ldv >= std::max(1, vRows), 9);
    Require(T != nullptr, 10);
    Require(ldt >= k, 11);
    Require(C != nullptr, 12);
    Require(ldc >= std::max(1, m), 13);
}

void CheckArgsGelqf(int m, int n, const void* A, int lda, const void* tau) {
    CheckFactorisation(m, n, A, lda, tau, m == 0 || n == 0);
}

void CheckArgsGerqf(int m, int n, const void* A, int lda, const void* tau) {
    CheckFactorisation(m, n, A, lda, tau, std::min(m, n) == 0);
}

void CheckArgsOrgqr(int m, int n, int k, const void* A, int lda, const void* tau) {
    Require(m >= 0, 1);
    Require(n >= 0 && n <= m, 2);
    Require(k >= 0 && k <= n, 3);
    Require(lda >= std::max(1, m), 5);
    if (n == 0) return;
    Require(A != nullptr, 4);
    Require(tau != nullptr, 6);
}

void CheckArgsOrglq(int m, int n, int k, const void* A, int lda, const void* tau) {
    Require(m >= 0, 1);
    Require(n >= 0 && n >= m, 2);
    Require(k >= 0 && k <= m, 3);
    Require(lda >= std::max(1, m), 5);
    if (m == 0) return;
    Require(A != nullptr, 4);
    Require(tau != nullptr, 6);
}

void CheckArgsOrmqr(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                    const void* tau, const void* C, int ldc) {
    CheckProduct(side, trans, m, n, k, A, lda, tau, C, ldc, false);
}

void CheckArgsOrmlq(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                    const void* tau, const void* C, int ldc) {
    CheckProduct(side, trans, m, n, k, A, lda, tau, C, ldc, true);
}

void CheckArgsOrmrq(char* side, char* trans, int m, int n, int k, const void* A, int lda,
                    const void* tau, const void* C, int ldc) {
    CheckProduct(side, trans, m, n, k, A, lda, tau, C, ldc, true);
}

}  // namespace orva
