// The LQ and RQ factorisations of a device matrix, in the host LAPACK's layout: the triangular
// factor in its triangle of A, the reflectors stored rowwise in the rest, their factors in tau.
// Blocks of nb rows are factored on the host, from the top (LQ) or the bottom (RQ), and larfb
// applies each block's reflector to the rows not yet factored; the last 1 to nb reflectors are
// factored on the host together with the rest of the matrix. Every copy is synchronous, so host
// and device take turns; tau reaches the device when the factorisation ends.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/BlockSizes.h"
#include "drivers/HostLapack.h"
#include "drivers/Householder.h"
#include "drivers/HouseholderSteps.h"

namespace orva {
namespace {

template <class T>
cudalib::PoolBuffer<T> DeviceFactor(int nb) {
    return cudalib::MemoryPool<T>::request(static_cast<std::int64_t>(nb) * nb,
                                           cudalib::StreamHandle(nullptr));
}

// The host buffers of the blocked loop: one block of nb rows, its factor on both sides.
template <class T>
struct Panel {
    Panel(int nb, int n)
        : rows(HostBlock<T>(nb, n)),
          factor(HostBlock<T>(nb, nb)),
          deviceFactor(DeviceFactor<T>(nb)) {}
    std::vector<T> rows;
    std::vector<T> factor;
    cudalib::PoolBuffer<T> deviceFactor;
};

// The ib rows from i, columns i .. n: factored on the host, then their reflector applied to the
// rows below.
template <class T>
void LqBlock(int m, int n, const MatrixRef<T>& a, T* tau, int i, int ib, int nb, Panel<T>& p) {
    const int cols = n - i + 1;
    OnHost(ib, cols, a(i, i), a.ld, p.rows.data(), nb,
           [&](T* host, int ld) { HostGelqf<T>(ib, cols, host, ld, tau); });
    if (i + ib > m) return;
    UploadFactor<T>('F', 'R', cols, ib, p.rows.data(), nb, tau, p.factor.data(), nb,
                    p.deviceFactor.data());
    larfb<T>('R', 'N', 'F', 'R', m - i - ib + 1, cols, ib, a(i, i), a.ld, p.deviceFactor.data(), nb,
             a(i + ib, i), a.ld);
}

// The ib rows from r, columns 1 .. c: factored on the host, then their reflector applied to the
// rows above.
template <class T>
void RqBlock(const MatrixRef<T>& a, T* tau, int r, int c, int ib, int nb, Panel<T>& p) {
    OnHost(ib, c, a(r, 1), a.ld, p.rows.data(), nb,
           [&](T* host, int ld) { HostGerqf<T>(ib, c, host, ld, tau); });
    if (r <= 1) return;
    UploadFactor<T>('B', 'R', c, ib, p.rows.data(), nb, tau, p.factor.data(), nb,
                    p.deviceFactor.data());
    larfb<T>('R', 'N', 'B', 'R', r - 1, c, ib, a(r, 1), a.ld, p.deviceFactor.data(), nb, a(1, 1),
             a.ld);
}

// The rows x cols block at `block` factored on the host in one piece.
template <class T, class Step>
void FactorOnHost(int rows, int cols, T* block, int lda, Step step) {
    std::vector<T> host = HostBlock<T>(rows, cols);
    OnHost(rows, cols, block, lda, host.data(), rows, step);
}

}  // namespace

template <class T>
void gelqf(int m, int n, T* A, int lda, T* tau) {
    CheckArgsGelqf(m, n, A, lda, tau);
    if (m == 0 || n == 0) return;
    const int k = std::min(m, n), nb = GelqfBlockSize<T>();
    const MatrixRef<T> a(A, m, n, lda);
    HostMirror<T> tauHost(cudalib::Extents(static_cast<std::size_t>(k), 1, 1), tau, k,
                          CopyIn | CopyOut);
    T* const t = tauHost.data();
    int i = 1;
    if (nb < k) {
        Panel<T> panel(nb, n);
        for (; i <= k - nb; i += nb) LqBlock<T>(m, n, a, t + (i - 1), i, nb, nb, panel);
    }
    FactorOnHost(m - i + 1, n - i + 1, a(i, i), lda, [&](T* host, int ld) {
        HostGelqf<T>(m - i + 1, n - i + 1, host, ld, t + (i - 1));
    });
}

template <class T>
void gerqf(int m, int n, T* A, int lda, T* tau) {
    CheckArgsGerqf(m, n, A, lda, tau);
    const int k = std::min(m, n);
    if (k == 0) return;
    const int nb = GerqfBlockSize<T>();
    const MatrixRef<T> a(A, m, n, lda);
    HostMirror<T> tauHost(cudalib::Extents(static_cast<std::size_t>(k), 1, 1), tau, k,
                          CopyIn | CopyOut);
    T* const t = tauHost.data();
    // The blocks hold reflectors k - kk + 1 .. k, nb a block from the last; the host factors the
    // leading (m - kk) x (n - kk) block that remains.
    int kk = 0;
    if (nb < k) {
        const int ki = (k - nb - 1) / nb * nb;
        kk = std::min(k, ki + nb);
        Panel<T> panel(nb, n);
        for (int i = k - kk + ki + 1; i >= k - kk + 1; i -= nb)
            RqBlock<T>(a, t + (i - 1), m - k + i, n - k + i + nb - 1, nb, nb, panel);
    }
    const int mu = m - kk, nu = n - kk;
    if (mu > 0 && nu > 0)
        FactorOnHost(mu, nu, a(1, 1), lda,
                     [&](T* host, int ld) { HostGerqf<T>(mu, nu, host, ld, t); });
}

#define ORVA_LQ_RQ(T)                              \
    template void gelqf<T>(int, int, T*, int, T*); \
    template void gerqf<T>(int, int, T*, int, T*);
ORVA_LQ_RQ(float)
ORVA_LQ_RQ(Complex<float>)

}  // namespace orva
