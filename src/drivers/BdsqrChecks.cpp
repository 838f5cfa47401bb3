// The argument check of bdsqr, in the reference order and numbering. The unsupported product
// with C is refused after the leading dimensions and before the pointers.
#include <algorithm>
#include <cctype>

#include "core/Options.h"
#include "core/Status.h"
#include "drivers/Bdsqr.h"

namespace orva {

void CheckArgsBdsqr(char* uplo, int n, int ncvt, int nru, int ncc, const float* d, const float* e,
                    const void* VT, int ldvt, const void* U, int ldu, const void* C, int ldc) {
    *uplo = static_cast<char>(std::toupper(static_cast<unsigned char>(*uplo)));
    if (!IsOneOf(*uplo, "UL")) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    if (ncvt < 0) ThrowArgumentError(-3);
    if (nru < 0) ThrowArgumentError(-4);
    if (ncc < 0) ThrowArgumentError(-5);
    if (ldvt < (ncvt > 0 ? std::max(1, n) : 1)) ThrowArgumentError(-9);
    if (ldu < std::max(1, nru)) ThrowArgumentError(-11);
    if (ldc < (ncc > 0 ? std::max(1, n) : 1)) ThrowArgumentError(-13);
    if (ncc > 0) ThrowFeatNotImpl();
    if (n == 0) return;
    if (d == nullptr) ThrowArgumentError(-6);
    if (e == nullptr && n != 1) ThrowArgumentError(-7);
    if (VT == nullptr && ncvt > 0) ThrowArgumentError(-8);
    if (U == nullptr && nru > 0) ThrowArgumentError(-10);
    static_cast<void>(C);
}

}  // namespace orva
