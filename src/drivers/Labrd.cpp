// One block of the bidiagonal reduction. Step i makes a column reflector v and a row reflector
// u, and the columns i of Y and X with which the trailing matrix is later updated:
// y = tauq (A - V Y^H - X U^H)^H v and x = taup (A - V Y^H - X U^H) u over the unreduced
// part. The large products with A come from the GPU, against its copy of the panel from before
// the block; while they run and return, the host computes the corrections with the earlier
// columns of V, U, X and Y, and adds them when the product has arrived.
//
// Each element of the panel has one working copy on the host: the earlier column reflectors
// lie in C, the earlier row reflectors in R. A finished column of the diagonal block is copied
// into R, a finished row into C, so that either strip serves the reads of the next steps.
//
// The upper case (m >= n) reduces the column from the diagonal and the row from the
// superdiagonal; the lower case the row from the diagonal and the column from the subdiagonal.
// So each half step below takes where its reflector starts: row r0 of column i, or column c0 of
// row i.
#include <algorithm>
#include <vector>

#include "blas/Level2.h"
#include "core/Options.h"
#include "cudalib/Copies.h"
#include "cudalib/Mirrors.h"
#include "drivers/Bidiagonal.h"
#include "drivers/HostLapack.h"

namespace orva {
namespace {

// The conjugate of n elements of a host vector; nothing for a real one.
template <class T>
void Conj(int n, T* x, int inc) {
    if constexpr (IsComplex<T>::value) {
        HostLacgv<T>(n, x, inc);
    } else {
        lacgv(n, x, inc);
    }
}

template <class T>
class BlockReduction {
  public:
    BlockReduction(int m, int n, int nb, MatrixRef<T> R, MatrixRef<T> C, MatrixRef<T> X,
                   MatrixRef<T> Y, MatrixRef<T> dA, MatrixRef<T> dX, MatrixRef<T> dY,
                   cudalib::StreamHandle& rowStream, cudalib::StreamHandle& colStream,
                   cudalib::StreamHandle& vecStream)
        : m_(m),
          n_(n),
          nb_(nb),
          R_(R),
          C_(C),
          X_(X),
          Y_(Y),
          dA_(dA),
          dX_(dX),
          dY_(dY),
          w_(static_cast<std::size_t>(std::max(m, n)), T(0)),
          rowStream_(rowStream),
          colStream_(colStream),
          vecStream_(vecStream) {}

    // The host waits for a strip right before it first reads or writes it there; after the
    // first step of the block those waits return at once.

    // m >= n: B is upper bidiagonal.
    void Upper(VectorRef<float> d, VectorRef<float> e, VectorRef<T> tauq, VectorRef<T> taup) {
        for (int i = 1; i <= nb_; ++i) {
            colStream_.synchronize();
            UpdateColumn(i, i);
            *d(i) = ColumnReflector(i, i, tauq(i));
            StartY(i, i);
            rowStream_.synchronize();
            ColumnIntoRowStrip(i);
            FinishY(i, i, *tauq(i));
            UpdateRow(i, i + 1);
            *e(i) = RowReflector(i, i + 1, taup(i));
            StartX(i, i + 1);
            FinishX(i, i + 1, *taup(i));
            Conj(n_ - i, R_(i, i + 1), R_.ld);
            RowIntoColumnStrip(i);
        }
    }

    // m < n: B is lower bidiagonal.
    void Lower(VectorRef<float> d, VectorRef<float> e, VectorRef<T> tauq, VectorRef<T> taup) {
        for (int i = 1; i <= nb_; ++i) {
            rowStream_.synchronize();
            UpdateRow(i, i);
            *d(i) = RowReflector(i, i, taup(i));
            StartX(i, i);
            colStream_.synchronize();
            FinishX(i, i, *taup(i));
            Conj(n_ - i + 1, R_(i, i), R_.ld);
            RowIntoColumnStrip(i);
            UpdateColumn(i, i + 1);
            *e(i) = ColumnReflector(i, i + 1, tauq(i));
            StartY(i, i + 1);
            ColumnIntoRowStrip(i);
            FinishY(i, i + 1, *tauq(i));
        }
    }

  private:
    // Column i from row r0 down: A - V Y^H - X U^H, with row i of Y and column i of U.
    void UpdateColumn(int i, int r0) {
        const int rows = m_ - r0 + 1;
        Conj(i - 1, Y_(i, 1), Y_.ld);
        HostGemv<T>('N', rows, i - 1, T(-1), C_(r0, 1), C_.ld, Y_(i, 1), Y_.ld, T(1), C_(r0, i), 1);
        Conj(i - 1, Y_(i, 1), Y_.ld);
        HostGemv<T>('N', rows, r0 - 1, T(-1), X_(r0, 1), X_.ld, C_(1, i), 1, T(1), C_(r0, i), 1);
    }

    // The reflector of column i from row r0, uploaded with its unit element; returns beta.
    float ColumnReflector(int i, int r0, T* tau) {
        HostLarfg<T>(m_ - r0 + 1, C_(r0, i), C_(std::min(r0 + 1, m_), i), 1, tau);
        const float beta = RealPart(*C_(r0, i));
        *C_(r0, i) = T(1);
        cudalib::CopyMatrixToDevice<T>(m_ - r0 + 1, 1, dA_(r0, i), dA_.ld, C_(r0, i), C_.ld);
        return beta;
    }

    // Y(i + 1:n, i): the GPU's A^H v, once it has arrived, less Y (V^H v); Y(1:r0-1, i) is left
    // holding X^H v for the last correction.
    void StartY(int i, int r0) {
        const int rows = m_ - r0 + 1;
        gemv<T>('C', rows, n_ - i, T(1), dA_(r0, i + 1), dA_.ld, dA_(r0, i), 1, T(0), dY_(i + 1, i),
                1);
        cudalib::CopyToHostAsync<T>(n_ - i, Y_(i + 1, i), dY_(i + 1, i), vecStream_.get());
        HostGemv<T>('C', rows, i - 1, T(1), C_(r0, 1), C_.ld, C_(r0, i), 1, T(0), Y_(1, i), 1);
        HostGemv<T>('N', n_ - i, i - 1, T(-1), Y_(i + 1, 1), Y_.ld, Y_(1, i), 1, T(0), W(), 1);
        HostGemv<T>('C', rows, r0 - 1, T(1), X_(r0, 1), X_.ld, C_(r0, i), 1, T(0), Y_(1, i), 1);
        vecStream_.synchronize();
        if (i > 1) HostAxpy<T>(n_ - i, T(1), W(), 1, Y_(i + 1, i), 1);
    }

    // The last correction, U (X^H v), from the earlier row reflectors in R; then the scaling.
    void FinishY(int i, int r0, T tau) {
        HostGemv<T>('C', r0 - 1, n_ - i, T(-1), R_(1, i + 1), R_.ld, Y_(1, i), 1, T(1),
                    Y_(i + 1, i), 1);
        HostScal<T>(n_ - i, tau, Y_(i + 1, i), 1);
    }

    // Row i from column c0 on: A - V Y^H - X U^H, conjugated as the row reflector is made; it
    // stays conjugated until X is formed.
    void UpdateRow(int i, int c0) {
        const int cols = n_ - c0 + 1;
        Conj(cols, R_(i, c0), R_.ld);
        Conj(c0 - 1, R_(i, 1), R_.ld);
        HostGemv<T>('N', cols, c0 - 1, T(-1), Y_(c0, 1), Y_.ld, R_(i, 1), R_.ld, T(1), R_(i, c0),
                    R_.ld);
        Conj(c0 - 1, R_(i, 1), R_.ld);
        Conj(i - 1, X_(i, 1), X_.ld);
        HostGemv<T>('C', i - 1, cols, T(-1), R_(1, c0), R_.ld, X_(i, 1), X_.ld, T(1), R_(i, c0),
                    R_.ld);
        Conj(i - 1, X_(i, 1), X_.ld);
    }

    // The reflector of row i from column c0, uploaded with its unit element; returns beta.
    float RowReflector(int i, int c0, T* tau) {
        HostLarfg<T>(n_ - c0 + 1, R_(i, c0), R_(i, std::min(c0 + 1, n_)), R_.ld, tau);
        const float beta = RealPart(*R_(i, c0));
        *R_(i, c0) = T(1);
        cudalib::CopyMatrixToDevice<T>(1, n_ - c0 + 1, dA_(i, c0), dA_.ld, R_(i, c0), R_.ld);
        return beta;
    }

    // X(i + 1:m, i) from the GPU's A u is on its way; meanwhile X(1:c0-1, i) = Y^H u.
    void StartX(int i, int c0) {
        gemv<T>('N', m_ - i, n_ - c0 + 1, T(1), dA_(i + 1, c0), dA_.ld, dA_(i, c0), dA_.ld, T(0),
                dX_(i + 1, i), 1);
        cudalib::CopyToHostAsync<T>(m_ - i, X_(i + 1, i), dX_(i + 1, i), vecStream_.get());
        HostGemv<T>('C', n_ - c0 + 1, c0 - 1, T(1), Y_(c0, 1), Y_.ld, R_(i, c0), R_.ld, T(0),
                    X_(1, i), 1);
    }

    // The corrections V (Y^H u), from the earlier column reflectors in C, and X (U^H u), added
    // to the GPU's product once it has arrived; then the scaling.
    void FinishX(int i, int c0, T tau) {
        const int cols = n_ - c0 + 1;
        HostGemv<T>('N', m_ - i, c0 - 1, T(-1), C_(i + 1, 1), C_.ld, X_(1, i), 1, T(0), W(), 1);
        HostGemv<T>('N', i - 1, cols, T(1), R_(1, c0), R_.ld, R_(i, c0), R_.ld, T(0), X_(1, i), 1);
        vecStream_.synchronize();
        if (c0 > 1) HostAxpy<T>(m_ - i, T(1), W(), 1, X_(i + 1, i), 1);
        HostGemv<T>('N', m_ - i, i - 1, T(-1), X_(i + 1, 1), X_.ld, X_(1, i), 1, T(1), X_(i + 1, i),
                    1);
        HostScal<T>(m_ - i, tau, X_(i + 1, i), 1);
    }

    // Column i of the diagonal block, rows i..nb, from C into R.
    void ColumnIntoRowStrip(int i) { HostCopy<T>(nb_ - i + 1, C_(i, i), 1, R_(i, i), 1); }
    // Row i of the diagonal block, columns i..nb, from R into C.
    void RowIntoColumnStrip(int i) { HostCopy<T>(nb_ - i + 1, R_(i, i), R_.ld, C_(i, i), C_.ld); }

    T* W() { return w_.data(); }

    const int m_, n_, nb_;
    const MatrixRef<T> R_, C_, X_, Y_, dA_, dX_, dY_;
    std::vector<T> w_;
    cudalib::StreamHandle& rowStream_;
    cudalib::StreamHandle& colStream_;
    cudalib::StreamHandle& vecStream_;
};

}  // namespace

template <class T>
void labrd(int m, int n, int nb, T* R, int ldr, T* C, int ldc, float* d, float* e, T* tauq, T* taup,
           T* X, int ldx, T* Y, int ldy, T* dA, int ldda, T* dX, int lddx, T* dY, int lddy,
           cudalib::StreamHandle& rowStream, cudalib::StreamHandle& colStream,
           cudalib::StreamHandle& vecStream) {
    if (m <= 0 || n <= 0) return;
    BlockReduction<T> block(m, n, nb, MatrixRef<T>(R, nb, n, ldr), MatrixRef<T>(C, m, nb, ldc),
                            MatrixRef<T>(X, m, nb, ldx), MatrixRef<T>(Y, n, nb, ldy),
                            MatrixRef<T>(dA, m, n, ldda), MatrixRef<T>(dX, m, nb, lddx),
                            MatrixRef<T>(dY, n, nb, lddy), rowStream, colStream, vecStream);
    const VectorRef<float> dv(d, nb), ev(e, nb);
    const VectorRef<T> tq(tauq, nb), tp(taup, nb);
    if (m >= n) {
        block.Upper(dv, ev, tq, tp);
    } else {
        block.Lower(dv, ev, tq, tp);
    }
}

#define ORVA_LABRD(T)                                                                            \
    template void labrd<T>(int, int, int, T*, int, T*, int, float*, float*, T*, T*, T*, int, T*, \
                           int, T*, int, T*, int, T*, int, cudalib::StreamHandle&,               \
                           cudalib::StreamHandle&, cudalib::StreamHandle&);
ORVA_LABRD(float)
ORVA_LABRD(Complex<float>)

}  // namespace orva
