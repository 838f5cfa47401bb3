// The hybrid bidiagonal reduction. For each block of 32 rows and columns, its column and row
// strips travel to page-locked host memory on two streams; labrd reduces the block there while
// the GPU computes its products with the trailing matrix; the strips and the X and Y of the
// block return, and the GPU updates the trailing matrix with two gemm products. The last block
// is reduced by the host alone. d, e and the scalar factors are kept on the host until the end
// and reach the device, and the bidiagonal of A, only once everything has succeeded.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "blas/Level3.h"
#include "cudalib/Copies.h"
#include "cudalib/ManagedMemory.h"
#include "cudalib/Mirrors.h"
#include "cudalib/Stream.h"
#include "drivers/Bidiagonal.h"
#include "drivers/BlockSizes.h"
#include "drivers/HostLapack.h"
#include "lapack/Copy.h"

namespace orva {
namespace {

template <class T>
using PageLocked = cudalib::ManagedMemory<T, cudalib::PageLockedAllocator>;
template <class T>
using DevicePanel = cudalib::ManagedMemory<T, BlasAllocator>;

std::size_t Size(int count) { return static_cast<std::size_t>(count); }

// What the blocks need, made in the order of the members and released in reverse: streams
// first, then the page-locked strips and the device panels. Each strip is one column wider than
// what it holds, as every host buffer of a driver (HostBlock).
template <class T>
struct BlockApparatus {
    BlockApparatus(int m, int n, int nb)
        : dX(cudalib::Extents(Size(m), Size(nb), 1), nullptr, false),
          dY(cudalib::Extents(Size(n), Size(nb), 1), nullptr, false),
          columnStrip(cudalib::Extents(Size(m), Size(nb) + 1, 1), nullptr, false),
          rowStrip(cudalib::Extents(Size(nb), Size(n) + 1, 1), nullptr, false),
          X(cudalib::Extents(Size(m), Size(nb), 1), nullptr, false),
          Y(cudalib::Extents(Size(n), Size(nb), 1), nullptr, false) {}

    DevicePanel<T> dX, dY;
    PageLocked<T> columnStrip, rowStrip, X, Y;
    cudalib::StreamHandle rowStream, colStream, vecStream;
};

// The objects of one reduction: the host results, and the apparatus of the blocks only when a
// block runs, so that a matrix that the host reduces alone (at most 32 rows or columns) asks
// for nothing that would not fit beside it.
template <class T>
class BidiagonalReduction {
  public:
    BidiagonalReduction(int m, int n, T* A, int lda)
        : m_(m),
          n_(n),
          k_(std::min(m, n)),
          nb_(GebrdBlockSize<T>()),
          A_(A, m, n, lda),
          tauq_(Size(k_), T(0)),
          taup_(Size(k_), T(0)),
          e_(Size(k_), 0.0f),
          d_(Size(k_), 0.0f),
          blocks_(k_ > nb_ ? std::make_optional<BlockApparatus<T>>(m, n, nb_) : std::nullopt) {}

    void Run(float* d, float* e, T* tauq, T* taup) {
        int i = 1;
        for (; i <= k_ - nb_; i += nb_) ReduceBlock(i);
        ReduceTail(i);
        StoreResults(d, e, tauq, taup);
    }

  private:
    // Rows and columns i .. i + nb - 1 by labrd, then the trailing matrix on the GPU.
    void ReduceBlock(int i) {
        const int mi = m_ - i + 1, ni = n_ - i + 1;
        BlockApparatus<T>& b = *blocks_;
        cudalib::CopyMatrixToHostAsync<T>(mi, nb_, C(), m_, A_(i, i), A_.ld, b.colStream.get());
        cudalib::CopyMatrixToHostAsync<T>(nb_, ni, R(), nb_, A_(i, i), A_.ld, b.rowStream.get());
        labrd<T>(mi, ni, nb_, R(), nb_, C(), m_, &d_[Index(i)], &e_[Index(i)], &tauq_[Index(i)],
                 &taup_[Index(i)], b.X.data(), m_, b.Y.data(), n_, A_(i, i), A_.ld, b.dX.data(),
                 LdOf(b.dX), b.dY.data(), LdOf(b.dY), b.rowStream, b.colStream, b.vecStream);
        cudalib::CopyMatrixToDevice<T>(mi, nb_, A_(i, i), A_.ld, C(), m_);
        cudalib::CopyMatrixToDevice<T>(nb_, ni, A_(i, i), A_.ld, R(), nb_);
        cudalib::CopyMatrixToDevice<T>(mi, nb_, b.dX.data(), LdOf(b.dX), b.X.data(), m_);
        cudalib::CopyMatrixToDevice<T>(ni, nb_, b.dY.data(), LdOf(b.dY), b.Y.data(), n_);
        UpdateTrailing(i);
    }

    // A22 := A22 - V Y2^H - X2 U^H, V the block's column reflectors below it and U its row
    // reflectors right of it, both in A with their unit elements.
    void UpdateTrailing(int i) {
        const int mt = m_ - i - nb_ + 1, nt = n_ - i - nb_ + 1;
        const DevicePanel<T>& x = blocks_->dX;
        const DevicePanel<T>& y = blocks_->dY;
        const MatrixRef<T> dY(y.data(), n_, nb_, LdOf(y)), dX(x.data(), m_, nb_, LdOf(x));
        gemm<T>('N', 'C', mt, nt, nb_, T(-1), A_(i + nb_, i), A_.ld, dY(nb_ + 1, 1), dY.ld, T(1),
                A_(i + nb_, i + nb_), A_.ld);
        gemm<T>('N', 'N', mt, nt, nb_, T(-1), dX(nb_ + 1, 1), dX.ld, A_(i, i + nb_), A_.ld, T(1),
                A_(i + nb_, i + nb_), A_.ld);
    }

    // The last rows and columns from i, at most nb of one of them, on the host in one piece, in
    // the strip that has room for them, or in a host block of their own when no block ran.
    void ReduceTail(int i) {
        const int mi = m_ - i + 1, ni = n_ - i + 1;
        std::vector<T> own;
        T* H = m_ >= n_ ? C() : R();
        int ldH = m_ >= n_ ? m_ : nb_;
        if (!blocks_) {
            own = HostBlock<T>(mi, ni);
            H = own.data();
            ldH = mi;
        }
        float* e = std::min(mi, ni) == 1 ? nullptr : &e_[Index(i)];
        cudalib::CopyMatrixToHost<T>(mi, ni, H, ldH, A_(i, i), A_.ld);
        HostGebd2<T>(mi, ni, H, ldH, &d_[Index(i)], e, &tauq_[Index(i)], &taup_[Index(i)]);
        cudalib::CopyMatrixToDevice<T>(mi, ni, A_(i, i), A_.ld, H, ldH);
    }

    // The results to the device, then d and e from there into the bidiagonal of A, in place of
    // the reflectors' unit elements.
    void StoreResults(float* d, float* e, T* tauq, T* taup) {
        cudalib::CopyToDevice<T>(k_, tauq, tauq_.data());
        cudalib::CopyToDevice<T>(k_, taup, taup_.data());
        cudalib::CopyToDevice<float>(k_, d, d_.data());
        cudalib::CopyToDevice<float>(k_ - 1, e, e_.data());
        const std::int64_t step = std::int64_t{A_.ld} + 1;  // lda may be INT_MAX
        CopyVectorRealToComplex<T>(k_, A_(1, 1), step, d, 1);
        if (k_ > 1) {
            T* offDiagonal = m_ >= n_ ? A_(1, 2) : A_(2, 1);
            CopyVectorRealToComplex<T>(k_ - 1, offDiagonal, step, e, 1);
        }
    }

    T* C() { return blocks_ ? blocks_->columnStrip.data() : nullptr; }
    T* R() { return blocks_ ? blocks_->rowStrip.data() : nullptr; }
    static std::size_t Index(int i) { return static_cast<std::size_t>(i - 1); }
    static int LdOf(const DevicePanel<T>& panel) {
        return static_cast<int>(panel.leadingDimension());
    }

    const int m_, n_, k_, nb_;
    const MatrixRef<T> A_;
    std::vector<T> tauq_, taup_;
    std::vector<float> e_, d_;
    std::optional<BlockApparatus<T>> blocks_;
};

}  // namespace

template <class T>
void gebrd(int m, int n, T* A, int lda, float* d, float* e, T* tauq, T* taup) {
    BidiagonalReduction<T> reduction(m, n, A, lda);
    reduction.Run(d, e, tauq, taup);
}

template void gebrd<float>(int, int, float*, int, float*, float*, float*, float*);
template void gebrd<Complex<float>>(int, int, Complex<float>*, int, float*, float*, Complex<float>*,
                                    Complex<float>*);

}  // namespace orva
