// The refusals of the BLAS routines, one table per family. Each case changes the valid arguments
// of its table and must return its status (7 for a bad argument, 13 for an operand outside the
// handle's device memory, 1 for a handle that is not live, success for a problem with nothing to
// compute) and leave every output as it was. The operands are allocated to their exact footprints,
// so that the valid call, made last, shows that no footprint is taken too large.
#include <functional>
#include <vector>

#include "BlasTest.h"

namespace {

// The expected statuses also pin the order of the checks. Some bad-argument cases would overrun an
// allocation as well, yet must return kInvalid, and the empty cases pass host pointers, yet must
// return kEmpty. A routine therefore has to judge its arguments and the problem size before it
// looks at the memory of its operands.
constexpr cublasStatus_t kInvalid = CUBLAS_STATUS_INVALID_VALUE;
constexpr cublasStatus_t kFault = CUBLAS_STATUS_EXECUTION_FAILED;
constexpr cublasStatus_t kEmpty = CUBLAS_STATUS_SUCCESS;

// A row of a table. The function edits a copy of the valid arguments in place, so a row names just
// the members it alters, and it may set several at once when one change alone would not reach the
// rule under test.
template <class Args>
struct Case {
    const char* what;
    std::function<void(Args&)> change;
    cublasStatus_t expected;
};

// The elements that a matrix and a vector span.
std::size_t Footprint(int rows, int cols, int ld) { return std::size_t(cols - 1) * ld + rows; }
// The sign of inc sets the direction of travel and not the span, so 7 elements at inc -2 take 1 +
// 6 * 2 = 13. n must be at least 1, because n - 1 is converted to an unsigned type and -1 would
// wrap to a huge value.
std::size_t Footprint(int n, int inc) { return 1 + std::size_t(n - 1) * std::abs(inc); }

// Gives an option a value that the routines must refuse. The tables use 3 for an operation, where
// N, T and C are 0 to 2, and 2 for the fill mode, side and diagonal type, where the values in use
// are 0 and 1.
template <class E>
E Bad(int value) {
    return static_cast<E>(value);
}

// Two devices, the handle on device 0, and operands that no routine may touch: host memory,
// memory of device 1 and freed memory.
class Refusals : public BlasTest {
  protected:
    void SetUp() override {
        BlasTest::SetUp();
        // Has to precede cudaSetDevice(1), which needs a second device to select.
        ASSERT_EQ(orvaCpuConfigure("8.0,8.0"), 0);
        ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
        ASSERT_EQ(cudaMalloc(&other_, 4096), cudaSuccess);
        // Array and Freed allocate on the current device, so device 0 must be current again before
        // a test body runs. Otherwise the operands would lie on device 1 and even the valid call
        // would be refused.
        ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
        // This handle is created after the fixture's own and nothing in the tests creates another
        // one later, so its value is not handed out again while a table runs.
        ASSERT_EQ(cublasCreate(&destroyed), CUBLAS_STATUS_SUCCESS);
        ASSERT_EQ(cublasDestroy(destroyed), CUBLAS_STATUS_SUCCESS);
    }
    void TearDown() override {
        // Comes before the base TearDown, which runs the leak checks. If SetUp stopped before the
        // allocation, other_ is still null and cudaFree does nothing.
        cudaFree(other_);
        BlasTest::TearDown();
    }

    template <class T>
    T* Host() {
        // The storage is made of doubles, so it is aligned for both float and cuComplex, the types
        // that the tables ask for.
        return reinterpret_cast<T*>(host_.data());
    }
    template <class T>
    T* Other() {
        return static_cast<T*>(other_);
    }
    // Memory just freed; called once the operands are allocated, so that none of them reuses it.
    template <class T>
    T* Freed() {
        // The block had 4096 bytes, far more than the operand it stands in for (B of gemm needs 14
        // floats, C of trmm 19), so a refusal comes from the block being freed and not from its
        // size.
        void* p = nullptr;
        EXPECT_EQ(cudaMalloc(&p, 4096), cudaSuccess);
        EXPECT_EQ(cudaFree(p), cudaSuccess);
        return static_cast<T*>(p);
    }

    // Runs each case on a changed copy of valid, then valid itself, which must succeed.
    template <class Args, class T>
    void Expect(const Args& valid, const std::vector<Case<Args>>& cases,
                std::initializer_list<const Array<T>*> outputs) {
        // All cases share the same operands, and nothing restores them in between. If a refused
        // call does write to an output, later cases may report the same difference, so the first
        // one reported is the one to look at.
        for (const Case<Args>& c : cases) {
            Args args = valid;
            c.change(args);
            EXPECT_EQ(args.Call(), c.expected) << c.what;
            // Waits for work that a call may have queued in spite of its status, so that a late
            // write is seen by the comparison below. On failure the ASSERT leaves Expect, and the
            // remaining cases are not run.
            ASSERT_EQ(cudaDeviceSynchronize(), cudaSuccess);
            // The host copy still holds the elements uploaded when the operand was built, so equal
            // bytes mean that the call wrote nothing new.
            for (const Array<T>* output : outputs) EXPECT_TRUE(output->Matches()) << c.what;
        }
        // Must stay last: a successful call overwrites the device copy of its output, which would
        // then no longer match the host copy that the cases compare with.
        EXPECT_EQ(valid.Call(), CUBLAS_STATUS_SUCCESS);
    }

    // Not null, so a routine can refuse it only by knowing which handles are live; a null check
    // would let it through.
    cublasHandle_t destroyed = nullptr;

  private:
    // Ordinary heap memory, unlike the host copy of an Array, which comes from cudaMallocHost. Its
    // 8192 bytes also leave room for the offset of 64 floats that the empty trmm case adds.
    std::vector<double> host_ = std::vector<double>(1024, 0.0);
    // 4096 bytes on device 1, larger than the operands it replaces, so the device is the reason
    // for the refusal and not the length.
    void* other_ = nullptr;
};

// Call passes on just the members that its routine takes: alpha for axpy, c and s for rot. The
// tests fill this struct and the ones below by position, so a member inserted in the middle shifts
// the values after it, and neighbours of the same type would still compile.
struct Level1Args {
    // The enum has no name, so the cases reach its constants through the struct, as in A::kRot.
    enum { kAxpy, kRot } routine;
    cublasHandle_t handle;
    int n;
    const float* alpha;
    // Not const, although axpy only reads it, because rot writes both vectors. For the same reason
    // the test lists x as well as y among its outputs.
    float* x;
    int incx;
    float* y;
    int incy;
    const float* c;
    const float* s;

    cublasStatus_t Call() const {
        return routine == kAxpy ? cublasSaxpy(handle, n, alpha, x, incx, y, incy)
                                : cublasSrot(handle, n, x, incx, y, incy, c, s);
    }
};

TEST_F(Refusals, Level1) {
    // x has exactly 7 elements and y has 13. Hence incx 2 fails, as it would span 13 elements of
    // x, and so does y moved by one, as only 12 elements remain behind the new pointer.
    Array<float> x(Footprint(7, 1), 1), y(Footprint(7, -2), 2);
    // The handle is in host pointer mode, so the routines read scalars through this address. The
    // variable has to outlive the calls made in Expect.
    const float one = 1;
    const Level1Args valid{Level1Args::kAxpy, handle, 7,    &one, x.device(), 1,
                           y.device(),        -2,     &one, &one};
    using A = Level1Args;
    // The case with n < 0 sets x to host memory as well. Success then shows that a negative length
    // counts as nothing to compute here and that the return comes before x is examined. The matrix
    // routines below refuse negative sizes instead.
    Expect(valid,
           std::vector<Case<A>>{
               {"null handle", [](A& a) { a.handle = nullptr; }, CUBLAS_STATUS_NOT_INITIALIZED},
               {"null alpha", [](A& a) { a.alpha = nullptr; }, kInvalid},
               {"rot: null c", [](A& a) { a.routine = A::kRot, a.c = nullptr; }, kInvalid},
               {"rot: null s", [](A& a) { a.routine = A::kRot, a.s = nullptr; }, kInvalid},
               {"n < 0", [&](A& a) { a.n = -1, a.x = Host<float>(); }, kEmpty},
               {"x in host memory", [&](A& a) { a.x = Host<float>(); }, kFault},
               {"y one element further", [](A& a) { a.y += 1; }, kFault},
               {"incx 2 spans more than x", [](A& a) { a.incx = 2; }, kFault},
               {"rot: x on device 1", [&](A& a) { a.routine = A::kRot, a.x = Other<float>(); },
                kFault},
           },
           {&x, &y});
}

struct GemvArgs {
    cublasHandle_t handle;
    cublasOperation_t trans;
    int m, n;
    const float* alpha;
    const float* A;
    int lda;
    const float* x;
    int incx;
    const float* beta;
    float* y;
    int incy;

    cublasStatus_t Call() const {
        return cublasSgemv(handle, trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
    }
};

TEST_F(Refusals, Gemv) {
    // A matrix takes a full leading dimension for each column but the last, so A has 2 * 6 + 5 =
    // 17 elements. x has 3 and y has 1 + 4 * 2 = 9.
    Array<float> A(Footprint(5, 3, 6), 1), x(Footprint(3, 1), 2), y(Footprint(5, -2), 3);
    const float one = 1;
    const GemvArgs valid{handle, CUBLAS_OP_N, 5, 3,    &one,       A.device(),
                         6,      x.device(),  1, &one, y.device(), -2};
    using G = GemvArgs;
    // In the A^T case the vectors swap lengths: x must supply m = 5 elements but has 3, while y
    // needs just 1 + 2 * 2 = 5 of its 9. Only x can cause the fault, so the case checks that the
    // length follows the operation. The case n = 0 assigns from right to left, since y is the one
    // pointer to non-const.
    Expect(valid,
           std::vector<Case<G>>{
               {"trans", [](G& a) { a.trans = Bad<cublasOperation_t>(3); }, kInvalid},
               {"m < 0", [](G& a) { a.m = -1; }, kInvalid},
               {"n < 0", [](G& a) { a.n = -1; }, kInvalid},
               {"lda < m", [](G& a) { a.lda = 4; }, kInvalid},
               {"incx 0", [](G& a) { a.incx = 0; }, kInvalid},
               {"incy 0", [](G& a) { a.incy = 0; }, kInvalid},
               {"null beta", [](G& a) { a.beta = nullptr; }, kInvalid},
               {"n = 0", [&](G& a) { a.n = 0, a.A = a.x = a.y = Host<float>(); }, kEmpty},
               {"x in host memory", [&](G& a) { a.x = Host<float>(); }, kFault},
               {"A on device 1", [&](G& a) { a.A = Other<float>(); }, kFault},
               {"y one element further", [](G& a) { a.y += 1; }, kFault},
               {"op(A) = A^T reads m elements of x", [](G& a) { a.trans = CUBLAS_OP_T; }, kFault},
           },
           {&y});
}

struct TrmvArgs {
    cublasHandle_t handle;
    cublasFillMode_t uplo;
    cublasOperation_t trans;
    cublasDiagType_t diag;
    int n;
    const float* A;
    int lda;
    float* x;
    int incx;

    cublasStatus_t Call() const {
        return cublasStrmv(handle, uplo, trans, diag, n, A, lda, x, incx);
    }
};

TEST_F(Refusals, Trmv) {
    // A has 4 * 6 + 5 = 29 elements. The last one, at index 28, is the final diagonal element,
    // which belongs to either triangle, so the whole footprint is needed whatever uplo says.
    Array<float> A(Footprint(5, 5, 6), 1), x(Footprint(5, -1), 2);
    const TrmvArgs valid{handle,      CUBLAS_FILL_MODE_UPPER,
                         CUBLAS_OP_N, CUBLAS_DIAG_NON_UNIT,
                         5,           A.device(),
                         6,           x.device(),
                         -1};
    using T = TrmvArgs;
    // x is both input and output, so it is the operand compared after each case. With incx -2 it
    // would span 1 + 4 * 2 = 9 elements where 5 are allocated.
    Expect(valid,
           std::vector<Case<T>>{
               {"uplo", [](T& a) { a.uplo = Bad<cublasFillMode_t>(2); }, kInvalid},
               {"trans", [](T& a) { a.trans = Bad<cublasOperation_t>(3); }, kInvalid},
               {"diag", [](T& a) { a.diag = Bad<cublasDiagType_t>(2); }, kInvalid},
               {"n < 0", [](T& a) { a.n = -1; }, kInvalid},
               {"lda < n", [](T& a) { a.lda = 4; }, kInvalid},
               {"incx 0", [](T& a) { a.incx = 0; }, kInvalid},
               {"x in host memory", [&](T& a) { a.x = Host<float>(); }, kFault},
               {"A one element further", [](T& a) { a.A += 1; }, kFault},
               {"incx -2 spans more than x", [](T& a) { a.incx = -2; }, kFault},
           },
           {&x});
}

struct SymvArgs {
    cublasHandle_t handle;
    cublasFillMode_t uplo;
    int n;
    const float* alpha;
    const float* A;
    int lda;
    const float* x;
    int incx;
    const float* beta;
    float* y;
    int incy;

    cublasStatus_t Call() const {
        return cublasSsymv(handle, uplo, n, alpha, A, lda, x, incx, beta, y, incy);
    }
};

TEST_F(Refusals, SymvAndHemv) {
    // A is packed with lda equal to n and takes 25 elements, x takes 1 + 4 * 2 = 9 and y takes 5.
    // With lda at its lower limit, the valid call also shows that equality is accepted.
    Array<float> A(Footprint(5, 5, 5), 1), x(Footprint(5, 2), 2), y(Footprint(5, 1), 3);
    const float one = 1;
    const SymvArgs valid{
        handle, CUBLAS_FILL_MODE_LOWER, 5, &one, A.device(), 5, x.device(), 2, &one, y.device(), 1};
    using S = SymvArgs;
    Expect(valid,
           std::vector<Case<S>>{
               {"uplo", [](S& a) { a.uplo = Bad<cublasFillMode_t>(2); }, kInvalid},
               {"n < 0", [](S& a) { a.n = -1; }, kInvalid},
               {"lda < n", [](S& a) { a.lda = 4; }, kInvalid},
               {"incx 0", [](S& a) { a.incx = 0; }, kInvalid},
               {"incy 0", [](S& a) { a.incy = 0; }, kInvalid},
               {"null alpha", [](S& a) { a.alpha = nullptr; }, kInvalid},
               {"A one element further", [](S& a) { a.A += 1; }, kFault},
               {"y on device 1", [&](S& a) { a.y = Other<float>(); }, kFault},
           },
           {&y});
}

struct GemmArgs {
    cublasHandle_t handle;
    cublasOperation_t transa, transb;
    int m, n, k;
    const float* alpha;
    const float* A;
    int lda;
    const float* B;
    int ldb;
    const float* beta;
    float* C;
    int ldc;

    cublasStatus_t Call() const {
        return cublasSgemm(handle, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }
};

TEST_F(Refusals, Gemm) {
    // With k = 4, A is 5 by 4 and takes 3 * 6 + 5 = 23 elements, B is 4 by 3 and takes 2 * 5 + 4 =
    // 14, and C is 5 by 3 and takes 2 * 7 + 5 = 19.
    Array<float> A(Footprint(5, 4, 6), 1), B(Footprint(4, 3, 5), 2), C(Footprint(5, 3, 7), 3);
    // Fetched once, after A, B and C exist, and captured by the case that uses it.
    float* freed = Freed<float>();
    const float one = 1;
    const GemmArgs valid{handle,     CUBLAS_OP_N, CUBLAS_OP_N, 5, 3,    4,          &one,
                         A.device(), 6,           B.device(),  5, &one, C.device(), 7};
    using G = GemmArgs;
    // A transposed operand swaps the sizes that bound it. For A^T the case lowers m to 3, so that
    // lda = 3 still covers m and fails only against k = 4. For B^H, n = 6 exceeds ldb = 5. A^T
    // with nothing else changed is a valid shape, 4 by 5, but spans 4 * 6 + 4 = 28 of the 23
    // elements. An ldc of 8 makes C span 2 * 8 + 5 = 21 of its 19.
    Expect(
        valid,
        std::vector<Case<G>>{
            {"null handle", [](G& a) { a.handle = nullptr; }, CUBLAS_STATUS_NOT_INITIALIZED},
            {"destroyed handle", [&](G& a) { a.handle = destroyed; },
             CUBLAS_STATUS_NOT_INITIALIZED},
            {"transa", [](G& a) { a.transa = Bad<cublasOperation_t>(3); }, kInvalid},
            {"transb", [](G& a) { a.transb = Bad<cublasOperation_t>(3); }, kInvalid},
            {"m < 0", [](G& a) { a.m = -1; }, kInvalid},
            {"n < 0", [](G& a) { a.n = -1; }, kInvalid},
            {"k < 0", [](G& a) { a.k = -1; }, kInvalid},
            {"lda < m", [](G& a) { a.lda = 4; }, kInvalid},
            {"lda < k for A^T", [](G& a) { a.transa = CUBLAS_OP_T, a.m = 3, a.lda = 3; }, kInvalid},
            {"ldb < k", [](G& a) { a.ldb = 3; }, kInvalid},
            {"ldb < n for B^H", [](G& a) { a.transb = CUBLAS_OP_C, a.n = 6; }, kInvalid},
            {"ldc < m", [](G& a) { a.ldc = 4; }, kInvalid},
            {"null alpha", [](G& a) { a.alpha = nullptr; }, kInvalid},
            {"null beta", [](G& a) { a.beta = nullptr; }, kInvalid},
            {"m = 0", [&](G& a) { a.m = 0, a.A = a.C = Host<float>(); }, kEmpty},
            {"A in host memory", [&](G& a) { a.A = Host<float>(); }, kFault},
            {"A on device 1", [&](G& a) { a.A = Other<float>(); }, kFault},
            {"B freed", [&](G& a) { a.B = freed; }, kFault},
            {"C one element further", [](G& a) { a.C += 1; }, kFault},
            {"ldc one larger", [](G& a) { a.ldc += 1; }, kFault},
            {"A^T spans more of A", [](G& a) { a.transa = CUBLAS_OP_T; }, kFault},
        },
        {&C});
}

struct SymmArgs {
    cublasHandle_t handle;
    cublasSideMode_t side;
    cublasFillMode_t uplo;
    int m, n;
    const float* alpha;
    const float* A;
    int lda;
    const float* B;
    int ldb;
    const float* beta;
    float* C;
    int ldc;

    cublasStatus_t Call() const {
        return cublasSsymm(handle, side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }
};

TEST_F(Refusals, SymmAndHemm) {
    // On the left A is m by m, here 25 elements. B takes 2 * 6 + 5 = 17 and C takes 2 * 5 + 5 =
    // 15.
    Array<float> A(Footprint(5, 5, 5), 1), B(Footprint(5, 3, 6), 2), C(Footprint(5, 3, 5), 3);
    const float one = 1;
    const SymmArgs valid{handle,
                         CUBLAS_SIDE_LEFT,
                         CUBLAS_FILL_MODE_LOWER,
                         5,
                         3,
                         &one,
                         A.device(),
                         5,
                         B.device(),
                         6,
                         &one,
                         C.device(),
                         5};
    using S = SymmArgs;
    // The side decides which size bounds lda. On the right A is n by n, so n = 6 makes lda = 5 too
    // small although it still covers m = 5. B and C would outgrow their allocations too, but the
    // bad argument has to be reported first.
    Expect(
        valid,
        std::vector<Case<S>>{
            {"side", [](S& a) { a.side = Bad<cublasSideMode_t>(2); }, kInvalid},
            {"uplo", [](S& a) { a.uplo = Bad<cublasFillMode_t>(2); }, kInvalid},
            {"m < 0", [](S& a) { a.m = -1; }, kInvalid},
            {"n < 0", [](S& a) { a.n = -1; }, kInvalid},
            {"lda < m on the left", [](S& a) { a.lda = 4; }, kInvalid},
            {"lda < n on the right", [](S& a) { a.side = CUBLAS_SIDE_RIGHT, a.n = 6; }, kInvalid},
            {"ldb < m", [](S& a) { a.ldb = 4; }, kInvalid},
            {"ldc < m", [](S& a) { a.ldc = 4; }, kInvalid},
            {"null beta", [](S& a) { a.beta = nullptr; }, kInvalid},
            {"A in host memory", [&](S& a) { a.A = Host<float>(); }, kFault},
            {"C one element further", [](S& a) { a.C += 1; }, kFault},
        },
        {&C});
}

// The four rank updates in single complex, whose operations differ.
struct UpdateArgs {
    // Selects the call and with it the scalars that are read: syrk and syr2k take both as complex,
    // herk takes both as real, and her2k takes a complex alpha with a real beta.
    enum { kSyrk, kHerk, kSyr2k, kHer2k } routine;
    cublasHandle_t handle;
    cublasFillMode_t uplo;
    cublasOperation_t trans;
    int n, k;
    const cuComplex* alpha;  // realAlpha for herk
    const float* realAlpha;
    const cuComplex* A;
    int lda;
    const cuComplex* B;
    int ldb;
    const cuComplex* beta;  // realBeta for herk and her2k
    const float* realBeta;
    cuComplex* C;
    int ldc;

    cublasStatus_t Call() const {
        // kHer2k is served by the default branch, so a routine added to the enum without its own
        // case would run as her2k.
        switch (routine) {
            case kSyrk:
                return cublasCsyrk(handle, uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
            case kHerk:
                return cublasCherk(handle, uplo, trans, n, k, realAlpha, A, lda, realBeta, C, ldc);
            case kSyr2k:
                return cublasCsyr2k(handle, uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
            default:
                return cublasCher2k(handle, uplo, trans, n, k, alpha, A, lda, B, ldb, realBeta, C,
                                    ldc);
        }
    }
};

TEST_F(Refusals, RankUpdates) {
    // For trans N, A and B are n by k, that is 5 by 3, and take 15 and 17 elements. C is n by n
    // and takes 25.
    Array<cuComplex> A(Footprint(5, 3, 5), 1), B(Footprint(5, 3, 6), 2);
    Array<cuComplex> C(Footprint(5, 5, 5), 3);
    const cuComplex one = Value<cuComplex>(1);
    const float realOne = 1;
    const UpdateArgs valid{UpdateArgs::kSyr2k,
                           handle,
                           CUBLAS_FILL_MODE_UPPER,
                           CUBLAS_OP_N,
                           5,
                           3,
                           &one,
                           &realOne,
                           A.device(),
                           5,
                           B.device(),
                           6,
                           &one,
                           &realOne,
                           C.device(),
                           5};
    using U = UpdateArgs;
    // The hermitian updates accept N and C, the complex symmetric ones N and T, so each family is
    // given the operation of the other. In the A^T case A and B become k by n, and k = 6 exceeds
    // lda = 5 while ldb = 6 still suffices, so lda alone is at fault. The null beta case clears
    // realBeta, the one that her2k reads.
    Expect(
        valid,
        std::vector<Case<U>>{
            {"herk with T", [](U& a) { a.routine = U::kHerk, a.trans = CUBLAS_OP_T; }, kInvalid},
            {"her2k with T", [](U& a) { a.routine = U::kHer2k, a.trans = CUBLAS_OP_T; }, kInvalid},
            {"complex syrk with C", [](U& a) { a.routine = U::kSyrk, a.trans = CUBLAS_OP_C; },
             kInvalid},
            {"complex syr2k with C", [](U& a) { a.trans = CUBLAS_OP_C; }, kInvalid},
            {"trans", [](U& a) { a.trans = Bad<cublasOperation_t>(3); }, kInvalid},
            {"uplo", [](U& a) { a.uplo = Bad<cublasFillMode_t>(2); }, kInvalid},
            {"n < 0", [](U& a) { a.n = -1; }, kInvalid},
            {"k < 0", [](U& a) { a.k = -1; }, kInvalid},
            {"lda < n", [](U& a) { a.lda = 4; }, kInvalid},
            {"ldb < n", [](U& a) { a.ldb = 4; }, kInvalid},
            {"lda < k for A^T", [](U& a) { a.trans = CUBLAS_OP_T, a.k = 6; }, kInvalid},
            {"ldc < n", [](U& a) { a.ldc = 4; }, kInvalid},
            {"her2k: null beta", [](U& a) { a.routine = U::kHer2k, a.realBeta = nullptr; },
             kInvalid},
            {"n = 0", [&](U& a) { a.n = 0, a.C = Host<cuComplex>(); }, kEmpty},
            {"A in host memory", [&](U& a) { a.A = Host<cuComplex>(); }, kFault},
            {"B one element further", [](U& a) { a.B += 1; }, kFault},
            {"herk: C on device 1", [&](U& a) { a.routine = U::kHerk, a.C = Other<cuComplex>(); },
             kFault},
        },
        {&C});
}

// trmm, out of place, and trsm, in place.
struct TriangularArgs {
    // trmm reads B and writes C, while trsm overwrites B and ignores C and ldc. That is why B is
    // not const and why the test compares both after each case.
    enum { kTrmm, kTrsm } routine;
    cublasHandle_t handle;
    cublasSideMode_t side;
    cublasFillMode_t uplo;
    cublasOperation_t trans;
    cublasDiagType_t diag;
    int m, n;
    const float* alpha;
    const float* A;
    int lda;
    float* B;
    int ldb;
    float* C;
    int ldc;

    cublasStatus_t Call() const {
        return routine == kTrmm
                   ? cublasStrmm(handle, side, uplo, trans, diag, m, n, alpha, A, lda, B, ldb, C,
                                 ldc)
                   : cublasStrsm(handle, side, uplo, trans, diag, m, n, alpha, A, lda, B, ldb);
    }
};

TEST_F(Refusals, TrmmAndTrsm) {
    // A takes 25 elements, B takes 2 * 6 + 5 = 17 and C takes 2 * 7 + 5 = 19. B and C have
    // different leading dimensions on purpose of the case that makes them the same pointer.
    Array<float> A(Footprint(5, 5, 5), 1), B(Footprint(5, 3, 6), 2), C(Footprint(5, 3, 7), 3);
    float* freed = Freed<float>();
    const float one = 1;
    const TriangularArgs valid{TriangularArgs::kTrmm,
                               handle,
                               CUBLAS_SIDE_LEFT,
                               CUBLAS_FILL_MODE_UPPER,
                               CUBLAS_OP_N,
                               CUBLAS_DIAG_NON_UNIT,
                               5,
                               3,
                               &one,
                               A.device(),
                               5,
                               B.device(),
                               6,
                               C.device(),
                               7};
    using T = TriangularArgs;
    // With C equal to B, ldb = 6 and ldc = 7 would lay two different matrices over the same
    // memory, which is a bad argument. The empty case therefore sets C to B + 64: with equal
    // pointers it would run into that rule as well and no longer test n = 0 alone.
    Expect(
        valid,
        std::vector<Case<T>>{
            {"side", [](T& a) { a.side = Bad<cublasSideMode_t>(2); }, kInvalid},
            {"uplo", [](T& a) { a.uplo = Bad<cublasFillMode_t>(2); }, kInvalid},
            {"trans", [](T& a) { a.trans = Bad<cublasOperation_t>(3); }, kInvalid},
            {"diag", [](T& a) { a.diag = Bad<cublasDiagType_t>(2); }, kInvalid},
            {"m < 0", [](T& a) { a.m = -1; }, kInvalid},
            {"n < 0", [](T& a) { a.n = -1; }, kInvalid},
            {"lda < m on the left", [](T& a) { a.lda = 4; }, kInvalid},
            {"lda < n on the right", [](T& a) { a.side = CUBLAS_SIDE_RIGHT, a.n = 6; }, kInvalid},
            {"ldb < m", [](T& a) { a.ldb = 4; }, kInvalid},
            {"ldc < m", [](T& a) { a.ldc = 4; }, kInvalid},
            {"C is B with another leading dimension", [](T& a) { a.C = a.B; }, kInvalid},
            {"null alpha", [](T& a) { a.alpha = nullptr; }, kInvalid},
            {"trsm: ldb < m", [](T& a) { a.routine = T::kTrsm, a.ldb = 4; }, kInvalid},
            {"trsm: null alpha", [](T& a) { a.routine = T::kTrsm, a.alpha = nullptr; }, kInvalid},
            {"n = 0", [&](T& a) { a.n = 0, a.A = a.B = Host<float>(), a.C = a.B + 64; }, kEmpty},
            {"A in host memory", [&](T& a) { a.A = Host<float>(); }, kFault},
            {"B one element further", [](T& a) { a.B += 1; }, kFault},
            {"C freed", [&](T& a) { a.C = freed; }, kFault},
            {"trsm: B on device 1", [&](T& a) { a.routine = T::kTrsm, a.B = Other<float>(); },
             kFault},
            {"trsm: A one element further", [](T& a) { a.routine = T::kTrsm, a.A += 1; }, kFault},
        },
        {&B, &C});
}

}  // namespace
