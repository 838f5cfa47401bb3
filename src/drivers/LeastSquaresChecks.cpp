// The argument checks of trtrs, gels, ggrqf and gglse, each in the reference order and
// numbering. Option letters are upper-cased in place first.
#include <algorithm>

#include "blas/Checks.h"
#include "core/Options.h"
#include "core/Status.h"
#include "drivers/LeastSquares.h"

namespace orva {

// The letters and sizes are tested before the pointers, so a null A or B passes when n is 0.
// Having no right-hand sides is no such shortcut: with n = 3 and nrhs = 0 a null B still raises
// -8.
void CheckArgsTrtrs(char* uplo, char* trans, char* diag, int n, int nrhs, const void* A, int lda,
                    const void* B, int ldb) {
    for (char* letter : {uplo, trans, diag}) *letter = UpperCase(*letter);
    if (!IsOneOf(*uplo, "UL")) ThrowArgumentError(-1);
    if (!IsOneOf(*trans, "NTC")) ThrowArgumentError(-2);
    if (!IsOneOf(*diag, "UN")) ThrowArgumentError(-3);
    if (n < 0) ThrowArgumentError(-4);
    if (nrhs < 0) ThrowArgumentError(-5);
    // The floor of 1 rejects a leading dimension of 0 even for an empty matrix.
    if (lda < std::max(1, n)) ThrowArgumentError(-7);
    if (ldb < std::max(1, n)) ThrowArgumentError(-9);
    if (n == 0) return;
    if (A == nullptr) ThrowArgumentError(-6);
    if (B == nullptr) ThrowArgumentError(-8);
}

// A is read only when there is something to solve; B is written whenever it has elements, zeroed
// when A is empty.
void CheckArgsGels(char* trans, int m, int n, int nrhs, const void* A, int lda, const void* B,
                   int ldb) {
    *trans = UpperCase(*trans);
    if (!IsOneOf(*trans, "NTC")) ThrowArgumentError(-1);
    if (m < 0) ThrowArgumentError(-2);
    if (n < 0) ThrowArgumentError(-3);
    if (nrhs < 0) ThrowArgumentError(-4);
    if (lda < std::max(1, m)) ThrowArgumentError(-6);
    // B holds the right-hand sides on entry and the solutions on return, and one of them has m
    // rows where the other has n. The leading dimension must cover the longer: m = 3 and n = 5
    // need ldb >= 5.
    if (ldb < std::max({1, m, n})) ThrowArgumentError(-8);
    // The sizes are known to be non-negative here, so the minimum is 0 exactly when one of them is
    // 0. With m = 0, n = 4 and nrhs = 2, A may be null but B may not.
    if (std::min({m, n, nrhs}) != 0 && A == nullptr) ThrowArgumentError(-5);
    if (nrhs != 0 && std::max(m, n) != 0 && B == nullptr) ThrowArgumentError(-7);
}

void CheckArgsGgrqf(int m, int p, int n, const void* A, int lda, const void* taua, const void* B,
                    int ldb, const void* taub) {
    if (m < 0) ThrowArgumentError(-1);
    if (p < 0) ThrowArgumentError(-2);
    if (n < 0) ThrowArgumentError(-3);
    if (lda < std::max(1, m)) ThrowArgumentError(-5);
    if (ldb < std::max(1, p)) ThrowArgumentError(-8);
    if (m == 0 || p == 0 || n == 0) return;
    if (A == nullptr) ThrowArgumentError(-4);
    if (taua == nullptr) ThrowArgumentError(-6);
    if (B == nullptr) ThrowArgumentError(-7);
    if (taub == nullptr) ThrowArgumentError(-9);
}

void CheckArgsGglse(int m, int n, int p, const void* A, int lda, const void* B, int ldb,
                    const void* c, const void* d, const void* x) {
    if (m < 0) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    // The constraints may not outnumber the unknowns, and the m + p equations together must be at
    // least n. For m = 2 and n = 5, p must lie in 3 .. 5.
    if (p < 0 || p > n || p < n - m) ThrowArgumentError(-3);
    if (lda < std::max(1, m)) ThrowArgumentError(-5);
    if (ldb < std::max(1, p)) ThrowArgumentError(-7);
    if (n == 0) return;
    if (A == nullptr) ThrowArgumentError(-4);
    // Without constraints (p = 0) B and d have no elements, so both may be null.
    if (p > 0 && B == nullptr) ThrowArgumentError(-6);
    if (c == nullptr) ThrowArgumentError(-8);
    if (p > 0 && d == nullptr) ThrowArgumentError(-9);
    if (x == nullptr) ThrowArgumentError(-10);
}

}  // namespace orva
