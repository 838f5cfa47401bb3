// The argument checks of getrf, getrs and gesv, each in the reference order and numbering.
#include <algorithm>
#include <cctype>

#include "core/Options.h"
#include "core/Status.h"
#include "drivers/Lu.h"

namespace orva {

// An empty matrix returns before the pointer tests, since neither A nor the min(m, n) pivots then
// have an element.
void CheckArgsGetrf(int m, int n, const void* A, int lda, const int* ipiv) {
    if (m < 0) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    if (lda < std::max(1, m)) ThrowArgumentError(-4);
    if (m == 0 || n == 0) return;
    if (A == nullptr) ThrowArgumentError(-3);
    if (ipiv == nullptr) ThrowArgumentError(-5);
}

void CheckArgsGetrs(char& trans, int n, int nrhs, const void* A, int lda, const int* ipiv,
                    const void* B, int ldb) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF. The reference hands the upper-cased letter back to the caller.
    trans = static_cast<char>(std::toupper(static_cast<unsigned char>(trans)));
    // 'T' and 'C' are valid letters and pass here, although getrs implements only 'N'.
    if (!IsOneOf(trans, "NTC")) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    if (nrhs < 0) ThrowArgumentError(-3);
    if (lda < std::max(1, n)) ThrowArgumentError(-5);
    if (ldb < std::max(1, n)) ThrowArgumentError(-8);
    if (n == 0 || nrhs == 0) return;
    if (A == nullptr) ThrowArgumentError(-4);
    if (ipiv == nullptr) ThrowArgumentError(-6);
    if (B == nullptr) ThrowArgumentError(-7);
}

// Unlike in CheckArgsGetrs, nrhs = 0 does not end the checks early: with n = 3 and nrhs = 0 a null
// B still raises -6.
void CheckArgsGesv(int n, int nrhs, const void* A, int lda, const int* ipiv, const void* B,
                   int ldb) {
    if (n < 0) ThrowArgumentError(-1);
    if (nrhs < 0) ThrowArgumentError(-2);
    if (lda < std::max(1, n)) ThrowArgumentError(-4);
    if (ldb < std::max(1, n)) ThrowArgumentError(-7);
    if (n == 0) return;
    if (A == nullptr) ThrowArgumentError(-3);
    if (ipiv == nullptr) ThrowArgumentError(-5);
    if (B == nullptr) ThrowArgumentError(-6);
}

}  // namespace orva
