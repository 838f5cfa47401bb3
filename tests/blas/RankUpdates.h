// The rank-k updates (syrk, herk) and rank-2k updates (syr2k, her2k) of C's uplo triangle, run
// through the exported functions and compared with an answer computed here in double precision.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"

namespace testing_support::rank_updates {

enum class Routine { Syrk, Herk, Syr2k, Her2k };

constexpr bool IsHermitian(Routine r) { return r == Routine::Herk || r == Routine::Her2k; }
constexpr bool IsRank2K(Routine r) { return r == Routine::Syr2k || r == Routine::Her2k; }
// The letter of the transposed operand: plain for the symmetric updates, conjugate otherwise.
constexpr char TransposeOf(Routine r) { return IsHermitian(r) ? 'C' : 'T'; }

inline char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// One call of routine R in the given form. The scalars come wide: herk takes the real parts of
// alpha and beta, her2k that of beta. The rank-k updates have no B.
template <Routine R, class T>
orvaStatus CallUpdate(Form form, char uplo, char trans, int n, int k, Wide alpha, T* a, int lda,
                      T* b, int ldb, Wide beta, T* c, int ldc) {
    const bool host = form == Form::Host;
    if constexpr (R == Routine::Syrk) {
        return Invoke(host ? Blas<T>::syrk : Blas<T>::deviceSyrk, uplo, trans, n, k,
                      Narrow<T>(alpha), a, lda, Narrow<T>(beta), c, ldc);
    } else if constexpr (R == Routine::Herk) {
        return Invoke(host ? Hermitian<T>::herk : Hermitian<T>::deviceHerk, uplo, trans, n, k,
                      static_cast<Real<T>>(alpha.real()), a, lda, static_cast<Real<T>>(beta.real()),
                      c, ldc);
    } else if constexpr (R == Routine::Syr2k) {
        return Invoke(host ? Blas<T>::syr2k : Blas<T>::deviceSyr2k, uplo, trans, n, k,
                      Narrow<T>(alpha), a, lda, b, ldb, Narrow<T>(beta), c, ldc);
    } else {
        return Invoke(host ? Hermitian<T>::her2k : Hermitian<T>::deviceHer2k, uplo, trans, n, k,
                      Narrow<T>(alpha), a, lda, b, ldb, static_cast<Real<T>>(beta.real()), c, ldc);
    }
}

inline int DeviceMajor() {
    cudaDeviceProp props{};
    EXPECT_EQ(cudaGetDeviceProperties(&props, 0), cudaSuccess);
    return props.major;
}

// An update of C's uplo triangle with padded leading dimensions. What the update must leave
// alone (the other triangle, the padding) is compared bit for bit with what it held.
template <Routine R, class T>
struct Update {
    char uplo, trans;
    int n, k, lda, ldb, ldc;
    Wide alpha, beta;  // as the routine receives them
    std::vector<T> a, b, c, out;
    int every = 1;  // the reference checks the columns next to every multiple of this, and the last

    Update(const char* options, int order, int inner, Wide al, Wide be)
        : uplo(options[0]),
          trans(options[1]),
          n(order),
          k(inner),
          alpha(Received(al, R == Routine::Herk)),
          beta(Received(be, IsHermitian(R))) {
        const int rows = Plain() ? n : k, cols = Plain() ? k : n;
        lda = rows + 3;
        ldb = rows + 2;
        ldc = n + 5;
        a = Random<T>(static_cast<std::size_t>(lda) * cols, 1);
        if (IsRank2K(R)) b = Random<T>(static_cast<std::size_t>(ldb) * cols, 2);
        c = Random<T>(static_cast<std::size_t>(ldc) * n, 3);
        // A Hermitian C's diagonal is real: the imaginary parts that it carries count as zero.
        if constexpr (IsHermitian(R))
            for (int j = 0; j < n; ++j)
                At(c, j, j, ldc) = Narrow<T>({Widen(At(c, j, j, ldc)).real(), 3});
    }

    static Wide Received(Wide x, bool real) {
        return real ? Wide(static_cast<Real<T>>(x.real())) : Widen(Narrow<T>(x));
    }
    bool Plain() const { return (trans & ~0x20) == 'N'; }
    bool Upper() const { return (uplo & ~0x20) == 'U'; }
    bool InTriangle(int i, int j) const { return i < n && (Upper() ? i <= j : i >= j); }
    bool Checked(int j) const {
        return every == 1 || j % every == 0 || j % every == every - 1 || j == n - 1;
    }

    // NaN in both triangles of C.
    void PoisonC() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) At(c, i, j, ldc) = Narrow<T>({nan, nan});
    }

    // op(X), n x k, by rows: element (i, l) at i k + l.
    std::vector<Wide> OpRows(const std::vector<T>& x, int ld) const {
        std::vector<Wide> rows(static_cast<std::size_t>(n) * k);
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < k; ++l)
                rows[static_cast<std::size_t>(i) * k + l] = Op(x, ld, trans, i, l);
        return rows;
    }

    // Row i of op(X) times row j of op(Y), transposed or, for the Hermitian updates, conjugate
    // transposed.
    Wide Dot(const std::vector<Wide>& x, int i, const std::vector<Wide>& y, int j) const {
        double re = 0, im = 0;
        for (int l = 0; l < k; ++l) {
            const Wide u = x[static_cast<std::size_t>(i) * k + l];
            const Wide v = IsHermitian(R) ? std::conj(y[static_cast<std::size_t>(j) * k + l])
                                          : y[static_cast<std::size_t>(j) * k + l];
            re += u.real() * v.real() - u.imag() * v.imag();
            im += u.real() * v.imag() + u.imag() * v.real();
        }
        return {re, im};
    }

    // Element (i, j) of the updated triangle, from the rows of op(A) and op(B).
    Wide Reference(int i, int j, const std::vector<Wide>& pa, const std::vector<Wide>& pb) const {
        const Wide update =
            IsRank2K(R) ? alpha * Dot(pa, i, pb, j) +
                              (IsHermitian(R) ? std::conj(alpha) : alpha) * Dot(pb, i, pa, j)
                        : alpha * Dot(pa, i, pa, j);
        Wide old = Widen(At(c, i, j, ldc));
        if (IsHermitian(R) && i == j) old = old.real();
        return update + (beta == Wide(0) ? Wide(0) : beta * old);
    }

    orvaStatus Run(Form form) {
        out = c;
        // An operand without elements is handed over as a null pointer.
        if (form == Form::Host)
            return Call(form, k == 0 ? nullptr : a.data(), k == 0 ? nullptr : b.data(), out.data());
        std::unique_ptr<DeviceArray<T>> da, db;
        if (k > 0) da = std::make_unique<DeviceArray<T>>(a);
        if (k > 0 && IsRank2K(R)) db = std::make_unique<DeviceArray<T>>(b);
        DeviceArray<T> dc(out);
        const orvaStatus status =
            Call(form, da ? da->get() : nullptr, db ? db->get() : nullptr, dc.get());
        out = dc.ToHost();
        return status;
    }

    orvaStatus Call(Form form, T* pa, T* pb, T* pc) {
        return CallUpdate<R, T>(form, uplo, trans, n, k, alpha, pa, lda, pb, ldb, beta, pc, ldc);
    }

    // The triangle near the reference in the columns it checks; everything else as it was.
    ::testing::AssertionResult Matches() const {
        const double tolerance = (IsRank2K(R) ? 16 : 8) * (k + 2) * Epsilon<T>();
        const std::vector<Wide> pa = OpRows(a, lda), pb = IsRank2K(R) ? OpRows(b, ldb) : pa;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < ldc; ++i) {
                const T got = At(out, i, j, ldc);
                if (!InTriangle(i, j)) {
                    if (std::memcmp(&got, &At(c, i, j, ldc), sizeof(T)) != 0)
                        return ::testing::AssertionFailure()
                               << "(" << i << ", " << j << ") changed";
                } else if (Checked(j)) {
                    const double off = std::abs(Widen(got) - Reference(i, j, pa, pb));
                    if (!(off <= tolerance))
                        return ::testing::AssertionFailure()
                               << "(" << i << ", " << j << ") off by " << off;
                }
            }
        return ::testing::AssertionSuccess();
    }
};

// Both triangles with both transposes, every letter also in lower case, at odd sizes; k = 0
// scales the triangle by beta with no operand to read.
template <Routine R, class T>
void ExpectUpdatesMatch(Form form) {
    const char op = TransposeOf(R);
    const std::string options[] = {{'U', 'N'}, {'U', op}, {'l', 'n'}, {'L', Lower(op)}, {'u', op}};
    for (const std::string& o : options) {
        for (const auto& [n, k] : {std::pair{1, 1}, {17, 9}, {9, 33}, {3, 0}}) {
            Update<R, T> u(o.c_str(), n, k, {0.5, -0.25}, {-1.5, 0.75});
            ASSERT_EQ(u.Run(form), orvaNoError) << o;
            EXPECT_TRUE(u.Matches()) << o << " n " << n << " k " << k;
        }
    }
}

// With beta zero the triangle is written without being read: NaN in it leaves no trace, and the
// NaN in the other triangle comes back as it went.
template <Routine R, class T>
void ExpectZeroBetaIgnoresC(Form form) {
    const char op = TransposeOf(R);
    for (const std::string& o : {std::string{'U', 'N'}, std::string{'L', op}}) {
        Update<R, T> u(o.c_str(), 20, 7, {1, 0.5}, {-0.0, 0});
        u.PoisonC();
        ASSERT_EQ(u.Run(form), orvaNoError) << o;
        EXPECT_TRUE(u.Matches()) << o;
    }
}

struct Shape {
    char uplo, trans;  // trans 'T' stands for the routine's transpose letter
    int n, k;
    bool divided;
};

// Only a problem whose order and inner dimension both reach the threshold is divided (syrk only
// on first-generation devices); the reference checks the columns on both sides of every place
// that a split can fall.
template <Routine R, class T>
void ExpectRecursion(Form form, std::initializer_list<Shape> shapes) {
    const bool divides = R != Routine::Syrk || DeviceMajor() < 2;
    for (const Shape s : shapes) {
        const char o[] = {s.uplo, s.trans == 'T' ? TransposeOf(R) : s.trans, 0};
        Update<R, T> u(o, s.n, s.k, {0.75, 0.25}, {2, -0.5});
        u.every = 64;
        orvaStatus status = orvaUnspecifiedError;
        const long gemms = GemmCallsOf([&] { status = u.Run(form); });
        ASSERT_EQ(status, orvaNoError) << o;
        EXPECT_EQ(gemms > 0, s.divided && divides) << o << " n " << s.n << " k " << s.k;
        EXPECT_TRUE(u.Matches()) << o << " n " << s.n << " k " << s.k;
    }
}

// A cuBLAS call that refuses its operands (here a C smaller than n x n on the device) ends the
// call with status 9 and cuBLAS's status; a failed one in the host form leaves the caller's C as
// it was, with status 5 when cuBLAS ran out of memory.
template <Routine R, class T>
void ExpectCublasFailuresReported(Form form) {
    Update<R, T> u("UN", 6, 4, {1, 0}, {2, 0});
    if (form == Form::Device) {
        DeviceArray<T> da(u.a), db(u.a), small(8);
        const orvaStatus status = CallUpdate<R, T>(form, 'U', 'N', 6, 4, 1, da.get(), u.lda,
                                                   db.get(), u.lda, 2, small.get(), u.ldc);
        EXPECT_EQ(status, orvaBlasError);
        EXPECT_EQ(orvaGetErrorInfo(), 13);
        return;
    }
    ASSERT_EQ(u.Run(form), orvaNoError);  // the thread's handle exists from here
    struct Failure {
        int code;
        orvaStatus status;
        int info;
    };
    for (const Failure f : {Failure{7, orvaBlasError, 7}, {3, orvaInsufficientMemory, 0}}) {
        FailCallThatStands(orvaCpuCublas, 1, f.code);
        EXPECT_EQ(u.Run(form), f.status) << f.code;
        EXPECT_EQ(orvaGetErrorInfo(), f.info) << f.code;
        EXPECT_TRUE(SameElements(u.out, u.c)) << f.code;
    }
}

}  // namespace testing_support::rank_updates
