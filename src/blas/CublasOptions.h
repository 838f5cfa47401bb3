// Option letters as cuBLAS takes them. Either case is accepted; any other letter gives the
// default of its converter, since callers pass only letters that their checks accepted.
#pragma once

#include <cublas_v2.h>

inline cublasSideMode_t ToCublasSide(char side) {
    return side == 'R' || side == 'r' ? CUBLAS_SIDE_RIGHT : CUBLAS_SIDE_LEFT;
}

inline cublasFillMode_t ToCublasFill(char uplo) {
    return uplo == 'U' || uplo == 'u' ? CUBLAS_FILL_MODE_UPPER : CUBLAS_FILL_MODE_LOWER;
}

inline cublasDiagType_t ToCublasDiag(char diag) {
    return diag == 'U' || diag == 'u' ? CUBLAS_DIAG_UNIT : CUBLAS_DIAG_NON_UNIT;
}

inline cublasOperation_t ToCublasOp(char trans) {
    if (trans == 'T' || trans == 't') return CUBLAS_OP_T;
    if (trans == 'C' || trans == 'c') return CUBLAS_OP_C;
    return CUBLAS_OP_N;
}
