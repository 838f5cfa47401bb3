// C := Q C, Q^H C, C Q or C Q^H for Q of a QR, LQ or RQ factorisation whose reflectors lie in
// the device matrix A, as the host LAPACK's products with Q define them. The three products are
// one family: one check, one split and one loop, with a table of what sets them apart.
//
// Few reflectors (k <= nb): A, tau and C go to the host and the host LAPACK does the whole
// product. Otherwise C stays on the GPU: each block of nb reflectors comes down, its triangular
// factor is formed on the host, goes up, and larfb applies the block reflector to the part of C
// that it touches. A is only read: larfb takes the unit elements of the reflectors as ones and
// reads nothing of R or L.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/CudaErrors.h"
#include "cudalib/Copies.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/BlockSizes.h"
#include "drivers/HostLapack.h"
#include "drivers/Householder.h"
#include "drivers/HouseholderSteps.h"

namespace orva {
namespace {

// What sets a member of the family apart.
struct Family {
    // The layout of the reflectors in A, as larfb takes it: direct 'F' puts the unit element of
    // reflector i at position i of Q's order, 'B' at position nq - k + i; storev 'C' stores
    // reflector i in column i of A, 'R' in row i.
    char direct;
    char storev;
    // Q of an LQ or RQ factorisation is a product of the reflectors' adjoints, so each block is
    // applied in the sense opposite to trans.
    bool adjointBlocks;
    // The order of the blocks for Q C (side 'L', trans 'N'); Q^H C and C Q take the other one.
    bool forwardForQC;
    // ormlq first raises an error that earlier device work left pending.
    bool raisesPendingError;
};

//                   direct storev adjointBlocks forwardForQC raisesPendingError
constexpr Family kQr{'F', 'C', false, false, false};
constexpr Family kLq{'F', 'R', true, true, true};
constexpr Family kRq{'B', 'R', true, false, false};

template <class T>
using HostProduct = void (*)(char, char, int, int, int, T*, int, T*, T*, int);

// One product, its letters already checked and upper-cased.
template <class T>
class QProduct {
  public:
    QProduct(const Family& family, char side, char trans, int m, int n, int k, T* A, int lda,
             T* tau, T* C, int ldc)
        : f_(family),
          side_(side),
          trans_(trans),
          left_(side == 'L'),
          m_(m),
          n_(n),
          k_(k),
          nq_(left_ ? m : n),
          lda_(lda),
          ldc_(ldc),
          A_(A, 0, 0, lda),
          C_(C, m, n, ldc),
          tau_(cudalib::Extents(static_cast<std::size_t>(k), 1, 1), tau, k, CopyIn) {}

    // The whole product by the host LAPACK.
    void AllOnHost(HostProduct<T> step) {
        const int aRows = InRows() ? k_ : nq_;
        const int aCols = InRows() ? nq_ : k_;
        std::vector<T> a = HostBlock<T>(aRows, aCols);
        std::vector<T> c = HostBlock<T>(m_, n_);
        cudalib::CopyMatrixToHost<T>(aRows, aCols, a.data(), aRows, A_(1, 1), lda_);
        cudalib::CopyMatrixToHost<T>(m_, n_, c.data(), m_, C_(1, 1), ldc_);
        step(side_, trans_, m_, n_, k_, a.data(), aRows, tau_.data(), c.data(), m_);
        cudalib::CopyMatrixToDevice<T>(m_, n_, C_(1, 1), ldc_, c.data(), m_);
    }

    // Blocks of nb reflectors, in the order that the product needs.
    void InBlocks(int nb) {
        const std::size_t blockSize = static_cast<std::size_t>(nb) * static_cast<std::size_t>(nb);
        std::vector<T> reflectors = InRows() ? HostBlock<T>(nb, nq_) : HostBlock<T>(nq_, nb);
        std::vector<T> factor(blockSize);
        const cudalib::PoolBuffer<T> deviceFactor = cudalib::MemoryPool<T>::request(
            static_cast<std::int64_t>(blockSize), cudalib::StreamHandle(nullptr));
        const bool notran = trans_ == 'N';
        const bool forward = f_.forwardForQC == (left_ == notran);
        const char blockTrans = f_.adjointBlocks ? (notran ? 'C' : 'N') : trans_;
        const int last = (k_ - 1) / nb * nb + 1;  // the start of the last, possibly short, block
        const int step = forward ? nb : -nb;
        for (int i = forward ? 1 : last; i >= 1 && i <= k_; i += step) {
            const int ib = std::min(nb, k_ - i + 1);
            FormFactor(i, ib, nb, reflectors, factor, deviceFactor.data());
            ApplyBlock(i, ib, blockTrans, deviceFactor.data(), nb);
        }
    }

  private:
    bool InRows() const { return f_.storev == 'R'; }

    // Reflectors i .. i + ib - 1 run along positions First .. First + Order - 1 of Q's order.
    int First(int i) const { return f_.direct == 'F' ? i : 1; }
    int Order(int i, int ib) const {
        return f_.direct == 'F' ? nq_ - i + 1 : nq_ - k_ + i + ib - 1;
    }
    T* Block(int i) const { return InRows() ? A_(i, First(i)) : A_(First(i), i); }

    // The block's triangular factor, from a host copy of its reflectors, into deviceT (nb x nb
    // whatever ib is).
    void FormFactor(int i, int ib, int nb, std::vector<T>& reflectors, std::vector<T>& factor,
                    T* deviceT) {
        const int order = Order(i, ib);
        const int ld = InRows() ? nb : nq_;
        cudalib::CopyMatrixToHost<T>(InRows() ? ib : order, InRows() ? order : ib,
                                     reflectors.data(), ld, Block(i), lda_);
        UploadFactor<T>(f_.direct, f_.storev, order, ib, reflectors.data(), ld,
                        tau_.data() + (i - 1), factor.data(), nb, deviceT);
    }

    // The block reflector on the rows (side 'L') or columns (side 'R') of C that it touches.
    void ApplyBlock(int i, int ib, char blockTrans, const T* factor, int ldt) {
        const int order = Order(i, ib);
        T* part = left_ ? C_(First(i), 1) : C_(1, First(i));
        larfb<T>(side_, blockTrans, f_.direct, f_.storev, left_ ? order : m_, left_ ? n_ : order,
                 ib, Block(i), lda_, factor, ldt, part, ldc_);
    }

    const Family f_;
    const char side_, trans_;
    const bool left_;
    const int m_, n_, k_, nq_, lda_, ldc_;
    const MatrixRef<T> A_, C_;
    HostMirror<T> tau_;
};

void RaisePendingError() { const cudalib::CudaErrorCheck pending; }

// The body that the three products share, after their own check.
template <class T>
void ApplyQ(const Family& family, int (*blockSize)(), HostProduct<T> hostStep, char side,
            char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    if (m == 0 || n == 0 || k == 0) return;
    const int nb = blockSize();
    if (family.raisesPendingError) RaisePendingError();
    QProduct<T> product(family, side, trans, m, n, k, A, lda, tau, C, ldc);
    if (nb >= k) {
        product.AllOnHost(hostStep);
    } else {
        product.InBlocks(nb);
    }
}

}  // namespace

template <class T>
void ormqr(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    CheckArgsOrmqr(&side, &trans, m, n, k, A, lda, tau, C, ldc);
    ApplyQ<T>(kQr, OrmqrBlockSize<T>, HostOrmqr<T>, side, trans, m, n, k, A, lda, tau, C, ldc);
}

template <class T>
void ormlq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    CheckArgsOrmlq(&side, &trans, m, n, k, A, lda, tau, C, ldc);
    ApplyQ<T>(kLq, OrmlqBlockSize<T>, HostOrmlq<T>, side, trans, m, n, k, A, lda, tau, C, ldc);
}

template <class T>
void ormrq(char side, char trans, int m, int n, int k, T* A, int lda, T* tau, T* C, int ldc) {
    CheckArgsOrmrq(&side, &trans, m, n, k, A, lda, tau, C, ldc);
    ApplyQ<T>(kRq, OrmrqBlockSize<T>, HostOrmrq<T>, side, trans, m, n, k, A, lda, tau, C, ldc);
}

#define ORVA_Q_PRODUCTS(T)                                                   \
    template void ormqr<T>(char, char, int, int, int, T*, int, T*, T*, int); \
    template void ormlq<T>(char, char, int, int, int, T*, int, T*, T*, int); \
    template void ormrq<T>(char, char, int, int, int, T*, int, T*, T*, int);
ORVA_Q_PRODUCTS(float)
ORVA_Q_PRODUCTS(Complex<float>)

}  // namespace orva
