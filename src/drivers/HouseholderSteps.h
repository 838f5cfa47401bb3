// Two steps that the blocked Householder drivers share: a block of a device matrix worked on by
// one host LAPACK call, and the triangular factor of a block of reflectors formed on the host
// and put on the device. The copies are synchronous on the default stream, so each step starts
// after the device work already queued and is complete when it returns.
#pragma once

#include "cudalib/Copies.h"
#include "drivers/HostLapack.h"

namespace orva {

// The rows x cols block at `block` (leading dimension lda) comes to `host` (leading dimension
// ld), step(host, ld) works on it there, and it goes back.
template <class T, class Step>
void OnHost(int rows, int cols, T* block, int lda, T* host, int ld, Step step) {
    cudalib::CopyMatrixToHost<T>(rows, cols, host, ld, block, lda);
    step(host, ld);
    cudalib::CopyMatrixToDevice<T>(rows, cols, block, lda, host, ld);
}

// The factor of the count reflectors of order n held in the host copy V: formed in the host
// array t by the host LAPACK, then its whole ldt x ldt array copied to deviceT.
template <class T>
void UploadFactor(char direct, char storev, int n, int count, T* V, int ldv, T* tau, T* t, int ldt,
                  T* deviceT) {
    HostLarft<T>(direct, storev, n, count, V, ldv, tau, t, ldt);
    cudalib::CopyMatrixToDevice<T>(ldt, ldt, deviceT, ldt, t, ldt);
}

}  // namespace orva
