// The reduction of a matrix in GPU memory to bidiagonal form, Q^H A P = B, and the generation
// of Q or P^H from its reflectors, for T = float and orva::Complex<float>. Layouts, results and
// argument numbering are LAPACK's; failures are exceptions.
#pragma once

#include "cudalib/Stream.h"

namespace orva {

// Reduces the m x n matrix A (m, n >= 1, not checked) to B: upper bidiagonal when m >= n, lower
// otherwise. On return A holds d on its diagonal and e on the super- or subdiagonal (real, with
// a zero imaginary part), the reflectors of Q below B and those of P right of it; d
// (min(m, n) floats), e (min(m, n) - 1 floats), tauq and taup (min(m, n) elements) are device
// arrays, written only once the reduction has succeeded. Blocks of 32 rows and columns are
// reduced on the host against GPU products with the not yet updated trailing matrix, which the
// GPU then updates; the last block, at most 32 wide, is reduced on the host in one piece.
template <class T>
void gebrd(int m, int n, T* A, int lda, float* d, float* e, T* tauq, T* taup);

// One block of gebrd: reduces the first nb rows and columns of the m x n panel (m, n > nb, not
// checked) and returns the matrices X (m x nb) and Y (n x nb) with which the rest of the panel
// is updated, A22 - V Y2^H - X2 U^H. The panel lies on the host in two page-locked strips that
// share the nb x nb diagonal block, C (all rows, the first nb columns) and R (the first nb rows,
// all columns), whose downloads may still run on colStream and rowStream; both strips hold the
// same diagonal block on return. dA is the device copy of the panel before this block; the
// reflectors are uploaded into it as they are made. dX and dY receive the GPU products, which
// come back on vecStream. d, e, tauq and taup are host arrays of the block's nb entries. As in
// LAPACK, the block's diagonal and off-diagonal positions hold the reflectors' unit elements.
template <class T>
void labrd(int m, int n, int nb, T* R, int ldr, T* C, int ldc, float* d, float* e, T* tauq, T* taup,
           T* X, int ldx, T* Y, int ldy, T* dA, int ldda, T* dX, int lddx, T* dY, int lddy,
           cudalib::StreamHandle& rowStream, cudalib::StreamHandle& colStream,
           cudalib::StreamHandle& vecStream);

// Overwrites the m x n matrix A, which holds reflectors as gebrd left them, with Q (vect 'Q',
// from the column reflectors and tauq of a k-column reduction) or P^H (vect 'P', from the row
// reflectors and taup of a k-row reduction). Either letter may be lower case.
template <class T>
void orgbr(char vect, int m, int n, int k, T* A, int lda, T* tau);
void CheckArgsOrgbr(char* vect, int m, int n, int k, const void* A, int lda, const void* tau);

}  // namespace orva
