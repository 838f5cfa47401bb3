// The singular value decomposition: bidiagonal reduction, generation of its vectors and the
// bidiagonal QR iteration, with a QR or LQ factorisation first when one dimension is at least
// 1.6 times the other, so that the reduction and the iteration work on the square factor and
// one product takes the vectors back. The plan says where each factor lives; the steps run in
// one sequence, each doing only what the plan asks of it. All device work is queued on the
// default stream in the order of the steps. A is not scaled.
#include <array>
#include <cstdint>

#include "blas/Level3.h"
#include "blas/Scalars.h"
#include "cudalib/MemoryPool.h"
#include "cudalib/Mirrors.h"
#include "drivers/Bdsqr.h"
#include "drivers/Bidiagonal.h"
#include "drivers/Householder.h"
#include "drivers/Svd.h"
#include "drivers/SvdPlan.h"
#include "lapack/LACPY.h"
#include "lapack/LASET.h"

namespace orva {
namespace {

using P = SvdPlace;

template <class T>
cudalib::PoolBuffer<T> Request(std::int64_t count) {
    return cudalib::MemoryPool<T>::request(count, cudalib::StreamHandle(nullptr));
}

// The private arrays of one call, requested in the order of the members and returned to the
// pool in reverse, also when a step throws.
template <class T>
struct Workspaces {
    explicit Workspaces(const SvdPlan& plan)
        : taup(Request<T>(plan.k)),
          tauq(Request<T>(plan.k)),
          e(Request<float>(plan.k - 1)),
          tau(Request<T>(plan.factor.present ? plan.k : 0)),
          w1(Request<T>(plan.w1.size)),
          w2(Request<T>(plan.w2.size)) {}

    const cudalib::PoolBuffer<T> taup, tauq;
    const cudalib::PoolBuffer<float> e;  // k - 1 entries: none for k = 1
    const cudalib::PoolBuffer<T> tau, w1, w2;
};

// A matrix by its address and leading dimension; its extents are the plan's.
template <class T>
MatrixRef<T> View(T* data, int ld) {
    return MatrixRef<T>(data, 0, 0, ld);
}

// The matrices of the call by place. None is a null matrix with leading dimension 1, as bdsqr
// takes a side that it does not update.
template <class T>
class Matrices {
  public:
    Matrices(MatrixRef<T> a, MatrixRef<T> u, MatrixRef<T> vt, MatrixRef<T> w1, MatrixRef<T> w2)
        : byPlace_{View<T>(nullptr, 1), a, u, vt, w1, w2} {}
    MatrixRef<T> operator[](SvdPlace place) const {
        return byPlace_[static_cast<std::size_t>(place)];
    }

  private:
    std::array<MatrixRef<T>, 6> byPlace_;  // in the order of SvdPlace
};

template <class T>
void Copy(const SvdCopy& c, const Matrices<T>& at) {
    if (c.to == P::None) return;
    const MatrixRef<T> from = at[c.from], to = at[c.to];
    Lacpy<T>(c.uplo, c.rows, c.cols, from.ptr, from.ld, to.ptr, to.ld);
}

// A = Q R (m >= n) or L Q; R or L goes where it is reduced, the triangle beyond it cleared, and
// Q is generated where the product will read it.
template <class T>
void FactorFirst(const SvdPlan& plan, const Matrices<T>& at, T* tau) {
    const SvdFactorStep& f = plan.factor;
    if (!f.present) return;
    const bool tall = plan.m >= plan.n;
    const int k = plan.k;
    const MatrixRef<T> a = at[P::A];
    if (tall) {
        geqrf<T>(plan.m, plan.n, a.ptr, a.ld, tau);
    } else {
        gelqf<T>(plan.m, plan.n, a.ptr, a.ld, tau);
    }
    Copy(f.toOutput, at);
    Copy(f.triangle, at);
    const MatrixRef<T> r = at[plan.reduced];
    Laset<T>(tall ? 'L' : 'U', k - 1, k - 1, T(0), T(0), tall ? r(2, 1) : r(1, 2), r.ld);
    if (f.orthogonal == P::None) return;
    const MatrixRef<T> q = at[f.orthogonal];
    if (tall) {
        orgqr<T>(f.rows, f.cols, k, q.ptr, q.ld, tau);
    } else {
        orglq<T>(f.rows, f.cols, k, q.ptr, q.ld, tau);
    }
}

// Q and P^H of the reduction, each where the plan keeps it.
template <class T>
void GenerateVectors(const SvdPlan& plan, const Matrices<T>& at, const Workspaces<T>& w) {
    for (int i = 0; i < plan.stepCount; ++i) {
        const SvdVectorStep step = plan.steps[static_cast<std::size_t>(i)];
        const SvdVectors& v = step.vect == 'Q' ? plan.q : plan.p;
        if (step.copy) {
            Copy(v.reflectors, at);
            continue;
        }
        const MatrixRef<T> x = at[v.place];
        orgbr<T>(step.vect, v.rows, v.cols, v.k, x.ptr, x.ld,
                 step.vect == 'Q' ? w.tauq.data() : w.taup.data());
    }
}

// s := the singular values of the bidiagonal, the vectors of the reduction updated with them.
template <class T>
void Iterate(const SvdPlan& plan, const Matrices<T>& at, float* s, const Workspaces<T>& w) {
    const MatrixRef<T> vt = at[plan.p.place], u = at[plan.q.place];
    const int ncvt = plan.p.place == P::None ? 0 : plan.reducedCols;
    const int nru = plan.q.place == P::None ? 0 : plan.reducedRows;
    bdsqr<T>(plan.bidiagonal, plan.k, ncvt, nru, 0, s, w.e.data(), vt.ptr, vt.ld, u.ptr, u.ld,
             nullptr, 1);
}

// The long side's k x k vectors times Q; the buffer, when there is one, holds the whole m x n
// product, as its leading dimension is lda.
template <class T>
void MultiplyBack(const SvdPlan& plan, const Matrices<T>& at) {
    const SvdProduct& g = plan.product;
    if (g.target == P::None) return;
    const MatrixRef<T> left = at[g.left], right = at[g.right];
    const MatrixRef<T> c = at[g.buffer == P::None ? g.target : g.buffer];
    gemm<T>('N', 'N', plan.m, plan.n, plan.k, One<T>(), left.ptr, left.ld, right.ptr, right.ld,
            T(0), c.ptr, c.ld);
    if (g.buffer != P::None) Copy(SvdCopy{'F', plan.m, plan.n, g.buffer, g.target}, at);
}

}  // namespace

template <class T>
void gesvd(char jobu, char jobvt, int m, int n, T* A, int lda, float* s, T* U, int ldu, T* VT,
           int ldvt) {
    CheckArgsGesvd(&jobu, &jobvt, m, n, A, lda, s, U, ldu, VT, ldvt);
    if (m == 0 || n == 0) return;
    const SvdPlan plan = PlanSvd(jobu, jobvt, m, n, lda);
    const Workspaces<T> w(plan);
    const Matrices<T> at(View(A, lda), View(U, ldu), View(VT, ldvt), View(w.w1.data(), plan.w1.ld),
                         View(w.w2.data(), plan.w2.ld));
    FactorFirst(plan, at, w.tau.data());
    const MatrixRef<T> r = at[plan.reduced];
    gebrd<T>(plan.reducedRows, plan.reducedCols, r.ptr, r.ld, s, w.e.data(), w.tauq.data(),
             w.taup.data());
    GenerateVectors(plan, at, w);
    Iterate(plan, at, s, w);
    MultiplyBack(plan, at);
    Copy(plan.deliverLong, at);
    Copy(plan.deliverShort, at);
}

template void gesvd<float>(char, char, int, int, float*, int, float*, float*, int, float*, int);
template void gesvd<Complex<float>>(char, char, int, int, Complex<float>*, int, float*,
                                    Complex<float>*, int, Complex<float>*, int);

}  // namespace orva
