// The argument check of gesvd, in the reference order and numbering: one line per condition.
#include <algorithm>

#include "blas/Checks.h"
#include "core/Options.h"
#include "core/Status.h"
#include "drivers/Svd.h"

namespace orva {

// Upper-cases both job letters in the caller's variables, so gesvd plans with the normalised ones;
// the first failed condition throws the argument's negated position.
void CheckArgsGesvd(char* jobu, char* jobvt, int m, int n, const void* A, int lda, const void* s,
                    const void* U, int ldu, const void* VT, int ldvt) {
    *jobu = UpperCase(*jobu);
    *jobvt = UpperCase(*jobvt);
    const int k = std::min(m, n);
    const bool wantU = IsOneOf(*jobu, "AS"), wantVt = IsOneOf(*jobvt, "AS");
    if (!IsOneOf(*jobu, "ASON")) ThrowArgumentError(-1);
    // A has room for one set of vectors, so a second 'O' counts against jobvt.
    if (!IsOneOf(*jobvt, "ASON") || (*jobu == 'O' && *jobvt == 'O')) ThrowArgumentError(-2);
    if (m < 0) ThrowArgumentError(-3);
    if (n < 0) ThrowArgumentError(-4);
    if (lda < std::max(1, m)) ThrowArgumentError(-6);
    if (ldu < 1 || (wantU && ldu < m)) ThrowArgumentError(-9);
    // VT holds n rows for 'A' but k for 'S': with m = 3, n = 5, ldvt = 3 passes only for 'S'.
    if (ldvt < 1 || (*jobvt == 'A' && ldvt < n) || (*jobvt == 'S' && ldvt < k))
        ThrowArgumentError(-11);
    // An empty matrix may come with null arrays, though not with bad leading dimensions.
    if (m == 0 || n == 0) return;
    if (A == nullptr) ThrowArgumentError(-5);
    if (s == nullptr) ThrowArgumentError(-7);
    if (U == nullptr && wantU) ThrowArgumentError(-8);
    if (VT == nullptr && wantVt) ThrowArgumentError(-10);
}

}  // namespace orva
