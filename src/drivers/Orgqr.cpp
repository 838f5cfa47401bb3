// Q with orthonormal columns (orgqr) or rows (orglq) from the reflectors that the QR or LQ
// factorisation left in the device matrix A; Q overwrites A. The part of Q beyond the last whole
// block of nb reflectors is generated on the host in one piece. Then the blocks are taken from
// the last to the first: larfb applies the block's reflector on the GPU to the part of Q already
// generated, the host generates the block's own columns (rows), and the GPU zeroes what lies
// beside them. tau is read through a host copy and written back unchanged.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/BlockSizes.h"
#include "drivers/HostLapack.h"
#include "drivers/Householder.h"
#include "drivers/HouseholderSteps.h"
#include "lapack/Set.h"

namespace orva {
namespace {

// The blocked scheme takes reflectors 1 .. kk in blocks of nb, the last starting at ki + 1; the
// host generates the rest. kk is 0 when the host generates everything.
struct Blocks {
    int nb, ki, kk;
};

Blocks PlanBlocks(int nb, int k) {
    const int nx = nb > 1 && nb < k ? nb : 0;
    if (nb >= k || nx >= k) return {nb, 0, 0};
    const int ki = (k - nx - 1) / nb * nb;
    return {nb, ki, std::min(k, ki + nb)};
}

template <class T>
cudalib::PoolBuffer<T> DeviceFactor(int nb) {
    return cudalib::MemoryPool<T>::request(static_cast<std::int64_t>(nb) * nb,
                                           cudalib::StreamHandle(nullptr));
}

// The columns of Q from i to i + ib - 1, after the columns right of them.
template <class T>
void ColumnBlock(int m, int n, int k, const MatrixRef<T>& a, const VectorRef<T>& tau, int i, int nb,
                 std::vector<T>& panel, std::vector<T>& factor, T* deviceT) {
    const int ib = std::min(nb, k - i + 1);
    const int rows = m - i + 1;
    if (i + ib <= n) {
        cudalib::CopyMatrixToHost<T>(rows, ib, panel.data(), m, a(i, i), a.ld);
        UploadFactor<T>('F', 'C', rows, ib, panel.data(), m, tau(i), factor.data(), ib, deviceT);
        larfb<T>('L', 'N', 'F', 'C', rows, n - i - ib + 1, ib, a(i, i), a.ld, deviceT, ib,
                 a(i, i + ib), a.ld);
    }
    OnHost(rows, ib, a(i, i), a.ld, panel.data(), rows,
           [&](T* host, int ld) { HostOrgqr<T>(rows, ib, ib, host, ld, tau(i)); });
    SetMatrix<0>(i - 1, ib, a(1, i), a.ld);
}

// The rows of Q from i to i + ib - 1, after the rows below them.
template <class T>
void RowBlock(int m, int n, int k, const MatrixRef<T>& a, const VectorRef<T>& tau, int i, int nb,
              std::vector<T>& panel, std::vector<T>& factor, T* deviceT) {
    const int ib = std::min(nb, k - i + 1);
    const int cols = n - i + 1;
    if (i + ib <= m) {
        cudalib::CopyMatrixToHost<T>(ib, cols, panel.data(), ib, a(i, i), a.ld);
        UploadFactor<T>('F', 'R', cols, ib, panel.data(), ib, tau(i), factor.data(), ib, deviceT);
        // The letter 'C' asks for H^H of either element type.
        larfb<T>('R', 'C', 'F', 'R', m - i - ib + 1, cols, ib, a(i, i), a.ld, deviceT, ib,
                 a(i + ib, i), a.ld);
    }
    OnHost(ib, cols, a(i, i), a.ld, panel.data(), ib,
           [&](T* host, int ld) { HostOrglq<T>(ib, cols, ib, host, ld, tau(i)); });
    SetMatrix<0>(ib, i - 1, a(i, 1), a.ld);
}

}  // namespace

template <class T>
void orgqr(int m, int n, int k, T* A, int lda, T* tau) {
    CheckArgsOrgqr(m, n, k, A, lda, tau);
    if (n <= 0) return;
    const Blocks b = PlanBlocks(OrgqrBlockSize<T>(), k);
    const MatrixRef<T> a(A, m, n, lda);
    if (b.kk > 0) SetMatrix<0>(b.kk, n - b.kk, a(1, b.kk + 1), lda);
    HostMirror<T> tauHost(cudalib::Extents(static_cast<std::size_t>(k), 1, 1), tau, k,
                          CopyIn | CopyOut);
    const VectorRef<T> t(tauHost.data(), k);
    std::vector<T> factor(static_cast<std::size_t>(std::max(n, b.nb * b.nb)));
    if (b.kk < n) {
        std::vector<T> trailing = HostBlock<T>(m - b.kk, n - b.kk);
        OnHost(m - b.kk, n - b.kk, a(b.kk + 1, b.kk + 1), lda, trailing.data(), m - b.kk,
               [&](T* host, int ld) {
                   HostOrgqr<T>(m - b.kk, n - b.kk, k - b.kk, host, ld, t(b.kk + 1));
               });
    }
    if (b.kk == 0) return;
    const cudalib::PoolBuffer<T> deviceT = DeviceFactor<T>(b.nb);
    std::vector<T> panel = HostBlock<T>(m, b.nb);
    for (int i = b.ki + 1; i >= 1; i -= b.nb)
        ColumnBlock<T>(m, n, k, a, t, i, b.nb, panel, factor, deviceT.data());
}

template <class T>
void orglq(int m, int n, int k, T* A, int lda, T* tau) {
    CheckArgsOrglq(m, n, k, A, lda, tau);
    if (m <= 0) return;
    const Blocks b = PlanBlocks(OrglqBlockSize<T>(), k);
    const MatrixRef<T> a(A, m, n, lda);
    if (b.kk > 0) SetMatrix<0>(m - b.kk, b.kk, a(b.kk + 1, 1), lda);
    HostMirror<T> tauHost(cudalib::Extents(static_cast<std::size_t>(k), 1, 1), tau, k,
                          CopyIn | CopyOut);
    const VectorRef<T> t(tauHost.data(), k);
    std::vector<T> factor(static_cast<std::size_t>(std::max(m, b.nb * b.nb)));
    if (b.kk < m) {
        std::vector<T> trailing = HostBlock<T>(m - b.kk, n - b.kk);
        OnHost(m - b.kk, n - b.kk, a(b.kk + 1, b.kk + 1), lda, trailing.data(), m - b.kk,
               [&](T* host, int ld) {
                   HostOrglq<T>(m - b.kk, n - b.kk, k - b.kk, host, ld, t(b.kk + 1));
               });
    }
    if (b.kk == 0) return;
    std::vector<T> panel = HostBlock<T>(b.nb, n);
    const cudalib::PoolBuffer<T> deviceT = DeviceFactor<T>(b.nb);
    for (int i = b.ki + 1; i >= 1; i -= b.nb)
        RowBlock<T>(m, n, k, a, t, i, b.nb, panel, factor, deviceT.data());
}

#define ORVA_GENERATE_Q(T)                              \
    template void orgqr<T>(int, int, int, T*, int, T*); \
    template void orglq<T>(int, int, int, T*, int, T*);
ORVA_GENERATE_Q(float)
ORVA_GENERATE_Q(Complex<float>)

}  // namespace orva
