// The hybrid QR factorisation. Each panel of nb columns goes to page-locked host memory on the
// call's stream and is factored there, with the triangular factor T of its block reflector; the
// GPU applies I - V T^H V^H to the trailing matrix as three plain gemm products. The next panel
// is updated first and its download queued at once (look-ahead), so that the host factors it
// while the GPU still updates the columns beyond it. The last panel and every column right of it
// are factored on the host in one piece.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <boost/numeric/ublas/matrix.hpp>

#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "core/Options.h"
#include "core/Status.h"
#include "cudalib/Copies.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "cudalib/Stream.h"
#include "drivers/BlockSizes.h"
#include "drivers/HostLapack.h"
#include "drivers/Householder.h"
#include "lapack/Conjugate.h"
#include "lapack/Copy.h"
#include "lapack/Set.h"

namespace orva {
namespace {

// The host triangular factor: its contiguous storage serves as a column-major nb x nb array.
template <class T>
using HostFactor = boost::numeric::ublas::matrix<T, boost::numeric::ublas::row_major>;

template <class T>
cudalib::PoolBuffer<T> Workspace(std::int64_t count) {
    return cudalib::MemoryPool<T>::request(count, cudalib::StreamHandle(nullptr));
}

// What the blocked steps need: the host triangular factor, the page-locked panel (one column
// wider, as HostBlock), the stream of the look-ahead and the device work buffers, W1 of nb x m.
template <class T>
struct BlockedApparatus {
    BlockedApparatus(int m, int n, int nb)
        : th(nb, nb),
          panel(static_cast<std::int64_t>(m) * (nb + 1), nullptr, false),
          dT(Workspace<T>(static_cast<std::int64_t>(nb) * nb)),
          dSave(Workspace<T>(static_cast<std::int64_t>(nb) * nb)),
          w1(Workspace<T>(static_cast<std::int64_t>(nb) * m)),
          w2(Workspace<T>(static_cast<std::int64_t>(nb) * n)) {}

    HostFactor<T> th;
    cudalib::ManagedMemory<T, cudalib::PageLockedAllocator> panel;
    cudalib::StreamHandle stream;
    cudalib::PoolBuffer<T> dT, dSave, w1, w2;
};

// One factorisation. The apparatus of the blocked steps is made only when a blocked step runs:
// a matrix of at most nb columns (or rows) is factored on the host alone, and what would not
// fit beside it is never asked for. The members are made in the order of the set-up and
// released in reverse, so that tau, whose host copy collects the panels' factors, is uploaded
// first.
template <class T>
class PanelQr {
  public:
    PanelQr(int m, int n, T* A, int lda, T* tau, int nb)
        : m_(m),
          n_(n),
          k_(std::min(m, n)),
          nb_(nb),
          lda_(lda),
          A_(A, m, n, lda),
          blocked_(k_ > nb ? std::make_optional<BlockedApparatus<T>>(m, n, nb) : std::nullopt),
          tau_(cudalib::Extents(k_, 1, 1), tau, k_, CopyIn | CopyOut) {}

    // Blocks of exactly nb reflectors, then the tail with the last 1 to nb of them.
    void Run() {
        int j = 1;
        for (; j <= k_ - nb_; j += nb_) {
            if (j == 1) StartDownload(1, nb_);
            FactorPanel(j);
            UpdateTrailing(j);
        }
        FactorTail(j);
    }

  private:
    // The panel whose diagonal starts at (j, j), already downloaded or on its way: factored on
    // the host and uploaded with its triangular factor, dT = T^H (T^T for a real type).
    void FactorPanel(int j) {
        const int rows = m_ - j + 1;
        blocked_->stream.synchronize();
        HostGeqrf<T>(rows, nb_, Panel(), m_, Tau(j));
        HostLarft<T>('F', 'C', rows, nb_, Panel(), m_, Tau(j), Th(), nb_);
        TransposeFactor();
        cudalib::CopyMatrixToDevice<T>(rows, nb_, A_(j, j), lda_, Panel(), m_);
        cudalib::CopyMatrixToDevice<T>(nb_, nb_, blocked_->dT.data(), nb_, Th(), nb_);
        ConjugateMatrix<T>(nb_, nb_, blocked_->dT.data(), nb_);
    }

    // Columns right of the panel: the next panel first, whose download is queued behind its
    // update, then the rest while the host factors it.
    void UpdateTrailing(int j) {
        const int first = j + nb_;
        const int next = std::min(n_ - first + 1, nb_);
        const int rest = n_ - first + 1 - next;
        ExposeReflectors(j);
        FormW1(j);
        ApplyReflector(j, first, next);
        StartDownload(first, next);
        if (rest > 0) ApplyReflector(j, first + next, rest);
        CopyMatrix<T>(nb_, nb_, A_(j, j), lda_, blocked_->dSave.data(), nb_);
    }

    // The diagonal block is saved and made unit lower, so that the panel is V as a plain matrix.
    void ExposeReflectors(int j) {
        CopyMatrix<T>(nb_, nb_, blocked_->dSave.data(), nb_, A_(j, j), lda_);
        SetTriangularMatrix<0>('L', 'U', nb_, nb_, A_(j, j), lda_);
    }

    // W1 := T^H V^H, shared by every block of the update.
    void FormW1(int j) {
        gemm<T>('N', NormalizeTrans<T>('C'), nb_, m_ - j + 1, nb_, One<T>(), blocked_->dT.data(),
                nb_, A_(j, j), lda_, T(0), blocked_->w1.data(), nb_);
    }

    // C := C - V (W1 C) for the columns first .. first + count - 1 below row j - 1.
    void ApplyReflector(int j, int first, int count) {
        const int rows = m_ - j + 1;
        gemm<T>('N', 'N', nb_, count, rows, One<T>(), blocked_->w1.data(), nb_, A_(j, first), lda_,
                T(0), blocked_->w2.data(), nb_);
        gemm<T>('N', 'N', rows, count, nb_, MinusOne<T>(), A_(j, j), lda_, blocked_->w2.data(), nb_,
                One<T>(), A_(j, first), lda_);
    }

    // Queues on the stream the download of the cols-wide panel whose diagonal starts at (j, j).
    void StartDownload(int j, int cols) {
        cudalib::CopyMatrixToHostAsync<T>(m_ - j + 1, cols, Panel(), m_, A_(j, j), lda_,
                                          blocked_->stream.get());
    }

    // The block from (j, j) to the end, factored on the host; P is not read.
    void FactorTail(int j) {
        const int rows = m_ - j + 1;
        const int cols = n_ - j + 1;
        std::vector<T> block = HostBlock<T>(rows, cols);
        cudalib::CopyMatrixToHost<T>(rows, cols, block.data(), rows, A_(j, j), lda_);
        HostGeqrf<T>(rows, cols, block.data(), rows, Tau(j));
        cudalib::CopyMatrixToDevice<T>(rows, cols, A_(j, j), lda_, block.data(), rows);
    }

    // T^T, lower triangular: every element is set, none above the diagonal survives.
    void TransposeFactor() {
        const MatrixRef<T> t(Th(), nb_, nb_, nb_);
        for (int q = 2; q <= nb_; ++q)
            for (int p = 1; p < q; ++p) {
                *t(q, p) = *t(p, q);
                *t(p, q) = T(0);
            }
    }

    T* Th() { return &blocked_->th.data()[0]; }
    T* Panel() { return blocked_->panel.data(); }
    T* Tau(int j) { return tau_.data() + (j - 1); }

    const int m_, n_, k_, nb_, lda_;
    const MatrixRef<T> A_;
    std::optional<BlockedApparatus<T>> blocked_;
    HostMirror<T> tau_;
};

}  // namespace

void CheckArgsGeqrf(int m, int n, const void* A, int lda, const void* tau) {
    if (m < 0) ThrowArgumentError(-1);
    if (n < 0) ThrowArgumentError(-2);
    if (lda < std::max(1, m)) ThrowArgumentError(-4);
    if (std::min(m, n) == 0) return;
    if (A == nullptr) ThrowArgumentError(-3);
    if (tau == nullptr) ThrowArgumentError(-5);
}

template <class T>
void geqrf(int m, int n, T* A, int lda, T* tau) {
    CheckArgsGeqrf(m, n, A, lda, tau);
    if (std::min(m, n) == 0) return;
    PanelQr<T> qr(m, n, A, lda, tau, GeqrfBlockSize<T>());
    qr.Run();
}

template void geqrf<float>(int, int, float*, int, float*);
template void geqrf<Complex<float>>(int, int, Complex<float>*, int, Complex<float>*);

}  // namespace orva
