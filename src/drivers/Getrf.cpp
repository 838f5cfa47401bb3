// The hybrid LU factorisation. Panels of nb columns go to page-locked host memory on the call's
// stream and are factored there; the GPU applies their interchanges and updates the trailing
// matrix. The next panel is finished first and its download queued at once (look-ahead), so
// the host factors it while the GPU updates the columns beyond it. In the transposed variant
// the caller's array holds A^T for the whole factorisation: every row interchange of A is then a
// column exchange, and panels are transposed on the GPU through a device buffer.
#include <algorithm>
#include <vector>

#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "core/CudaErrors.h"
#include "core/Status.h"
#include "cudalib/Copies.h"
#include "cudalib/Mirrors.h"
#include "cudalib/Stream.h"
#include "drivers/BlockSizes.h"
#include "drivers/HostLapack.h"
#include "drivers/Lu.h"
#include "lapack/LASWP.h"
#include "lapack/Transpose.h"

namespace orva {
namespace {

// Factors the host panel whose first column is column j of the matrix. A zero pivot is not an
// end: the first one's global column is kept in info and the factorisation goes on.
template <class T>
void FactorKeepingFirstZero(int rows, int cols, T* panel, int ld, int* pivots, int j, int& info) {
    try {
        HostGetrf<T>(rows, cols, panel, ld, pivots);
    } catch (const InfoException& e) {
        if (e.status() != orvaDataError || e.info() <= 0) throw;
        if (info == 0) info = e.info() + j - 1;
    }
}

// The whole matrix at once on the host, for matrices no wider than one panel.
template <class T>
int FactorOnHost(int m, int n, T* A, int lda, int* ipiv) {
    const int k = std::min(m, n);
    std::vector<T> buffer = HostBlock<T>(m, n);
    int info = 0;
    {
        HostMirror<int> pivots(cudalib::Extents(k, 1, 1), ipiv, k, CopyOut);
        cudalib::CopyMatrixToHost<T>(m, n, buffer.data(), m, A, lda);
        FactorKeepingFirstZero<T>(m, n, buffer.data(), m, pivots.data(), 1, info);
        cudalib::CopyMatrixToDevice<T>(m, n, A, lda, buffer.data(), m);
    }
    return info;
}

// The transposed variant holds A^T in the caller's array from the start of the set-up to the
// end of the loop; a failure between leaves it transposed.
template <class T, bool Transposed>
struct WorkingLayout {
    WorkingLayout(T* A, int lda, int n) {
        if constexpr (Transposed) TransposeInplace<T, false>(A, lda, n);
    }
};

// One panel factorisation. Its buffers, stream and pivot mirror are members, made in the order
// of the set-up and released in reverse: the pivots reach ipiv first, by a synchronous copy that
// also outwaits the last panel upload, before the buffers that upload reads are freed.
template <class T, bool Transposed>
class PanelLu {
  public:
    PanelLu(int m, int n, T* A, int lda, int* ipiv, int nb)
        : m_(m),
          n_(n),
          k_(std::min(m, n)),
          nb_(nb),
          lda_(lda),
          A_(A, m, n, lda),
          panel_(static_cast<std::int64_t>(m) * (nb + 1), nullptr, false),  // as HostBlock
          devicePanel_(Transposed ? cudalib::Extents::Linear(static_cast<std::int64_t>(m) * nb)
                                  : cudalib::Extents(),
                       nullptr, false),
          layout_(A, lda, n),
          pivots_(cudalib::Extents(k_, 1, 1), ipiv, k_, CopyOut) {}

    // The loop over the panels; returns the global column of the first zero pivot, or 0.
    int Run() {
        StartDownload(1, nb_);
        for (int j = 1; j <= k_; j += nb_) {
            const int jb = std::min(k_ - j + 1, nb_);
            const int rows = m_ - j + 1;
            stream_.synchronize();
            FactorKeepingFirstZero<T>(rows, jb, panel_.data(), rows, Pivot(j), j, info_);
            UploadPanel(rows, jb);
            for (int i = j; i <= std::min(m_, j + jb - 1); ++i) *Pivot(i) += j - 1;
            Interchange(j, jb, 1, j - 1);
            const int cols = n_ - j - jb + 1;
            const int below = m_ - j - jb + 1;
            if (cols > 0) {
                LookAhead(j, jb, std::min(jb, cols), below);
            } else if constexpr (Transposed) {
                stream_.synchronize();
                WriteBackPanel(j, rows, jb);
            }
            const int rest = cols - jb;
            if (rest > 0) Update(j, jb, j + 2 * jb, rest, below);
        }
        if constexpr (Transposed) TransposeInplace<T, false>(A_.ptr, lda_, n_);
        return info_;
    }

  private:
    // The next panel, columns j + jb .. j + jb + la - 1, is finished before the rest of the
    // trailing matrix, and its download is queued as soon as its update is.
    void LookAhead(int j, int jb, int la, int below) {
        Interchange(j, jb, j + jb, la);
        stream_.synchronize();
        if constexpr (Transposed) WriteBackPanel(j, m_ - j + 1, jb);
        SolveBlockRow(j, jb, j + jb, la);
        if (below > 0) {
            UpdateBlock(j, jb, j + jb, la, below);
            StartDownload(j + jb, la);
        }
    }

    // Columns first .. first + count - 1, right of the look-ahead block.
    void Update(int j, int jb, int first, int count, int below) {
        Interchange(j, jb, first, count);
        SolveBlockRow(j, jb, first, count);
        if (below > 0) UpdateBlock(j, jb, first, count, below);
    }

    // Pivots j .. j + jb - 1 applied to columns first .. first + count - 1 of A.
    void Interchange(int j, int jb, int first, int count) {
        if constexpr (Transposed) {
            LaswpCol<T>(count, A_(first, 1), lda_, j, j + jb - 1, Pivot(1), 1);
        } else {
            Laswp<T>(count, A_(1, first), lda_, j, j + jb - 1, Pivot(1), 1);
        }
    }

    // U's block row: L11^-1 times columns first .. first + count - 1 of the panel's rows.
    void SolveBlockRow(int j, int jb, int first, int count) {
        if constexpr (Transposed) {
            trsm<T>('R', 'U', 'N', 'U', count, jb, One<T>(), A_(j, j), lda_, A_(first, j), lda_);
        } else {
            trsm<T>('L', 'L', 'N', 'U', jb, count, One<T>(), A_(j, j), lda_, A_(j, first), lda_);
        }
    }

    // The trailing block below the panel's rows: A22 -= L21 U12.
    void UpdateBlock(int j, int jb, int first, int count, int below) {
        if constexpr (Transposed) {
            gemm<T>('N', 'N', count, below, jb, MinusOne<T>(), A_(first, j), lda_, A_(j, j + jb),
                    lda_, One<T>(), A_(first, j + jb), lda_);
        } else {
            gemm<T>('N', 'N', below, count, jb, MinusOne<T>(), A_(j + jb, j), lda_, A_(j, first),
                    lda_, One<T>(), A_(j + jb, first), lda_);
        }
    }

    // Queues the download of the panel that starts at the diagonal element (j, j), cols wide.
    void StartDownload(int j, int cols) {
        const int rows = m_ - j + 1;
        if constexpr (Transposed) {
            Transpose<T, false>(devicePanel_.data(), rows, A_(j, j), lda_, cols, rows);
            cudalib::CopyMatrixToHostAsync<T>(rows, cols, panel_.data(), rows, devicePanel_.data(),
                                              rows, stream_.get());
        } else {
            cudalib::CopyMatrixToHostAsync<T>(rows, cols, panel_.data(), rows, A_(j, j), lda_,
                                              stream_.get());
        }
    }

    void UploadPanel(int rows, int jb) {
        T* target = Transposed ? devicePanel_.data() : A_(m_ - rows + 1, m_ - rows + 1);
        const int ld = Transposed ? rows : lda_;
        cudalib::CopyMatrixToDeviceAsync<T>(rows, jb, target, ld, panel_.data(), rows,
                                            stream_.get());
    }

    // Transposed variant: the uploaded panel, from the device buffer into A^T.
    void WriteBackPanel(int j, int rows, int jb) {
        Transpose<T, false>(A_(j, j), lda_, devicePanel_.data(), rows, rows, jb);
    }

    int* Pivot(int i) { return pivots_.data() + (i - 1); }

    const int m_, n_, k_, nb_, lda_;
    const MatrixRef<T> A_;
    int info_ = 0;
    cudalib::ManagedMemory<T, cudalib::PageLockedAllocator> panel_;
    cudalib::ManagedMemory<T, cudalib::CudaAllocator> devicePanel_;
    WorkingLayout<T, Transposed> layout_;
    cudalib::StreamHandle stream_;
    cudalib::CudaErrorCheck pendingError_;
    HostMirror<int> pivots_;
};

}  // namespace

template <class T, bool Transposed>
void getrfHybrid(int m, int n, T* A, int lda, int* ipiv) {
    const int nb = GetrfBlockSize<T>();
    int info = 0;
    if (nb <= 1 || nb >= std::min(m, n)) {
        info = FactorOnHost<T>(m, n, A, lda, ipiv);
    } else {
        PanelLu<T, Transposed> lu(m, n, A, lda, ipiv, nb);
        info = lu.Run();
    }
    if (info != 0) ThrowDataError(info);
}

template <class T>
void getrf(int m, int n, T* A, int lda, int* ipiv) {
    CheckArgsGetrf(m, n, A, lda, ipiv);
    if (m == 0 || n == 0) return;
    if (m == n && m >= 513 && UseSquareGetrfVariant<T>()) {
        getrfHybrid<T, true>(m, n, A, lda, ipiv);
    } else {
        getrfHybrid<T, false>(m, n, A, lda, ipiv);
    }
}

template void getrf<float>(int, int, float*, int, int*);
template void getrf<Complex<float>>(int, int, Complex<float>*, int, int*);
template void getrfHybrid<float, false>(int, int, float*, int, int*);
template void getrfHybrid<float, true>(int, int, float*, int, int*);
template void getrfHybrid<Complex<float>, false>(int, int, Complex<float>*, int, int*);
template void getrfHybrid<Complex<float>, true>(int, int, Complex<float>*, int, int*);

}  // namespace orva
