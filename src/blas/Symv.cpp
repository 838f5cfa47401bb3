#include <cstdint>

#include "blas/Checks.h"
#include "blas/Cublas.h"
#include "blas/Level2.h"
#include "blas/Scalars.h"
#include "core/Devices.h"
#include "cudalib/MemoryPool.h"
#include "lapack/Geometry.h"
#include "lapack/symv.h"

namespace orva {

namespace {

// From this order the tiled kernels serve every element type and device.
constexpr int kTiledFrom = 1200;
constexpr int kTileRows = 32;

// The ways a checked symv can go.
enum class SymvPath {
    Cublas,     // below the threshold, and for a zero alpha
    Atomic,     // the tiled kernels adding into y atomically, from compute capability 2.0
    Workspace,  // the tiled kernels summing through a pooled workspace, on older devices
};

template <class T>
SymvPath PlanSymv(int device, int n, T alpha) {
    if (n < kTiledFrom) return SymvPath::Cublas;
    if (!OwnRoadServes(alpha)) return SymvPath::Cublas;
    return IsFermi(device) ? SymvPath::Atomic : SymvPath::Workspace;
}

// A workspace of one column of n partial sums per tile of rows, from the pool. It goes back to
// the pool only after the device has finished, so that no kernel of this call still writes it
// when another request takes it, also when a later launch of the call failed.
template <class T>
class TileWorkspace {
  public:
    explicit TileWorkspace(int n)
        : buffer_(cudalib::MemoryPool<T>::request(std::int64_t{n} * cudalib::CeilDiv(n, kTileRows),
                                                  cudalib::StreamHandle(nullptr))) {}
    TileWorkspace(const TileWorkspace&) = delete;
    TileWorkspace& operator=(const TileWorkspace&) = delete;
    ~TileWorkspace() { cudalib::DeviceSynchronize(); }

    T* data() const { return buffer_.data(); }

  private:
    cudalib::PoolBuffer<T> buffer_;
};

template <class T>
void Tiled(char uplo, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta, T* y,
           int incy, T* work) {
    symvTiled<T>(uplo, n, alpha, const_cast<T*>(A), lda, const_cast<T*>(x), incx, beta, y, incy,
                 work);
}

}  // namespace

template <class T>
int symv(char uplo, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta, T* y,
         int incy) {
    const int device = CurrentDevice();
    CheckArgsSymv(&uplo, n, A, lda, x, incx, y, incy);
    switch (PlanSymv(device, n, alpha)) {
        case SymvPath::Cublas:
            return CublasSymv<T>(uplo, n, alpha, A, lda, x, incx, beta, y, incy);
        case SymvPath::Atomic:
            Tiled(uplo, n, alpha, A, lda, x, incx, beta, y, incy, static_cast<T*>(nullptr));
            break;
        case SymvPath::Workspace: {
            const TileWorkspace<T> work(n);
            Tiled(uplo, n, alpha, A, lda, x, incx, beta, y, incy, work.data());
            break;
        }
    }
    return CUBLAS_STATUS_SUCCESS;
}

#define ORVA_SYMV(T) template int symv<T>(char, int, T, const T*, int, const T*, int, T, T*, int);
ORVA_SYMV(float)
ORVA_SYMV(double)
ORVA_SYMV(Complex<float>)
ORVA_SYMV(Complex<double>)

}  // namespace orva
