// alpha = 0 as the reference BLAS defines it, in every routine that takes alpha: A, B and x are
// not read, C and y become beta times themselves (zero, without being read, when beta is zero),
// and trsm and trmm set B to zero without reading it. The operands that alpha removes hold NaN
// and a column of infinities, so that any product with them would show. The sizes stand on both
// sides of every threshold at which a routine changes its road, and the suite runs again on a
// first-generation device. Results are compared bit for bit, the padding and the triangle that an
// update leaves alone included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Exports.h"
#include "LibraryTest.h"
#include "Reference.h"

namespace {

using namespace testing_support;

enum class Routine { Gemm, Gemv, Symv, Trsm, Trmm, Symm, Hemm, Syrk, Herk, Syr2k, Her2k };

constexpr bool IsHermitian(Routine r) {
    return r == Routine::Hemm || r == Routine::Herk || r == Routine::Her2k;
}
constexpr bool IsTriangular(Routine r) { return r == Routine::Trsm || r == Routine::Trmm; }
constexpr bool IsUpdate(Routine r) {
    return r == Routine::Syrk || r == Routine::Herk || r == Routine::Syr2k || r == Routine::Her2k;
}
// herk and her2k keep C's diagonal real: it loses its imaginary parts whenever C is scaled.
constexpr bool KeepsDiagonalReal(Routine r) { return r == Routine::Herk || r == Routine::Her2k; }

const char* const kNames[] = {"gemm", "gemv", "symv", "trsm",  "trmm", "symm",
                              "hemm", "syrk", "herk", "syr2k", "her2k"};

struct Row {
    Routine routine;
    const char* options;  // the routine's option letters, in its order
    int m, n, k;          // as the routine names them; symv and the updates use n and k
    int inc = 1;          // gemv's and symv's increment of x and y
    double alpha = 0;
};

// Where the roads divide: gemv's transposed kernel serves positive increments; symv and hemv tile
// from order 1200; trsm recurses from 512 in both dimensions, trmm and symm from 1024 in either
// (dividing A's), hemm from 1024 in both, the updates from 1024 in n and k (syrk only on devices
// before compute capability 2.0). Each road is met at its smallest size, and beside it a size
// that stays below in one dimension. The last two rows give herk and her2k no inner dimension and
// alpha one, which then has nothing to multiply: they return at beta one as with alpha zero, and
// otherwise scale alike.
const Row kRows[] = {
    {Routine::Gemm, "NN", 5, 4, 3},        {Routine::Gemm, "TC", 5, 4, 3},
    {Routine::Gemv, "N", 7, 5, 0},         {Routine::Gemv, "T", 7, 5, 0},
    {Routine::Gemv, "C", 7, 5, 0},         {Routine::Gemv, "N", 7, 5, 0, -2},
    {Routine::Gemv, "T", 7, 5, 0, -2},     {Routine::Gemv, "C", 7, 5, 0, -1},
    {Routine::Symv, "U", 0, 1199, 0},      {Routine::Symv, "L", 0, 1200, 0},
    {Routine::Trsm, "LUNN", 512, 512, 0},  {Routine::Trsm, "LLTU", 512, 512, 0},
    {Routine::Trsm, "RUCN", 512, 512, 0},  {Routine::Trsm, "RLNU", 512, 512, 0},
    {Routine::Trsm, "LUNN", 511, 512, 0},  {Routine::Trsm, "RLTN", 512, 511, 0},
    {Routine::Trmm, "LUNN", 1024, 3, 0},   {Routine::Trmm, "RLCU", 3, 1024, 0},
    {Routine::Trmm, "LLTN", 1023, 3, 0},   {Routine::Symm, "LU", 1024, 3, 0},
    {Routine::Symm, "RL", 3, 1024, 0},     {Routine::Symm, "LL", 1023, 3, 0},
    {Routine::Hemm, "LU", 1024, 1024, 0},  {Routine::Hemm, "RL", 1024, 1024, 0},
    {Routine::Hemm, "LL", 1023, 1024, 0},  {Routine::Syrk, "LT", 0, 1024, 1024},
    {Routine::Syrk, "UN", 0, 1023, 1024},  {Routine::Herk, "LC", 0, 1024, 1024},
    {Routine::Herk, "UN", 0, 1024, 1023},  {Routine::Syr2k, "UN", 0, 1024, 1024},
    {Routine::Syr2k, "LT", 0, 1024, 1023}, {Routine::Her2k, "UN", 0, 1024, 1024},
    {Routine::Her2k, "LC", 0, 1023, 1024}, {Routine::Herk, "UN", 0, 6, 0, 1, 1},
    {Routine::Her2k, "LC", 0, 6, 0, 1, 1},
};

// The betas of a routine: zero, and two, which scales exactly; one too for the Hermitian updates,
// whose quick return at beta one keeps even the imaginary parts of C's diagonal. trsm and trmm
// have none: B is set to zero.
std::vector<double> BetasOf(Routine r) {
    if (IsTriangular(r)) return {0};
    if (KeepsDiagonalReal(r)) return {0, 1, 2};
    return {0, 2};
}

// An operand as stored: rows by cols with leading dimension ld (a vector is one row with its
// increment for ld). Never empty, so that every operand has an address.
struct Stored {
    int rows, cols, ld;
    std::size_t Size() const { return std::max<std::size_t>(1, std::size_t(ld) * cols); }
};

Stored Matrix(int rows, int cols) { return {rows, cols, rows + 2}; }
Stored Vector(int length, int inc) { return {1, length, std::abs(inc)}; }
// rows x cols as op(X), stored as X.
Stored Op(char trans, int rows, int cols) {
    return trans == 'N' ? Matrix(rows, cols) : Matrix(cols, rows);
}

// A, then B or x (rows 0 when the routine has none), then the output: C, y, or trsm's and trmm's B.
struct Layout {
    Stored a, b, c;
};

Layout LayoutOf(const Row& r) {
    const char* o = r.options;
    const int order = o[0] == 'L' ? r.m : r.n;  // of A, for the products with a side
    switch (r.routine) {
        case Routine::Gemm:
            return {Op(o[0], r.m, r.k), Op(o[1], r.k, r.n), Matrix(r.m, r.n)};
        case Routine::Gemv: {
            const bool plain = o[0] == 'N';
            return {Matrix(r.m, r.n), Vector(plain ? r.n : r.m, r.inc),
                    Vector(plain ? r.m : r.n, r.inc)};
        }
        case Routine::Symv:
            return {Matrix(r.n, r.n), Vector(r.n, r.inc), Vector(r.n, r.inc)};
        case Routine::Trsm:
        case Routine::Trmm:
            return {Matrix(order, order), Matrix(0, 0), Matrix(r.m, r.n)};
        case Routine::Symm:
        case Routine::Hemm:
            return {Matrix(order, order), Matrix(r.m, r.n), Matrix(r.m, r.n)};
        case Routine::Syrk:
        case Routine::Herk:
            return {Op(o[1], r.n, r.k), Matrix(0, 0), Matrix(r.n, r.n)};
        case Routine::Syr2k:
        case Routine::Her2k:
            return {Op(o[1], r.n, r.k), Op(o[1], r.n, r.k), Matrix(r.n, r.n)};
    }
    return {};
}

template <class T>
T Filled(double x) {
    return Narrow<T>({x, x});
}

// NaN everywhere but the first column, which holds infinities.
template <class T>
std::vector<T> Poison(const Stored& s) {
    std::vector<T> v(s.Size(), Filled<T>(std::numeric_limits<double>::quiet_NaN()));
    for (std::size_t i = 0; i < std::min<std::size_t>(s.ld, v.size()); ++i)
        v[i] = Filled<T>(std::numeric_limits<double>::infinity());
    return v;
}

// Finite values, exact in every precision, with nonzero imaginary parts on the diagonal too.
template <class T>
std::vector<T> Finite(const Stored& s) {
    std::vector<T> v(s.Size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = Narrow<T>({0.125 * double(1 + i % 13), -0.25 * double(1 + i % 7)});
    return v;
}

template <class T>
orvaStatus CallHermitian(const Row& r, Form form, const Layout& s, Wide alpha, double beta, T* a,
                         T* b, T* c) {
    if constexpr (orva::IsComplex<T>::value) {
        const bool host = form == Form::Host;
        const char* o = r.options;
        using H = Hermitian<T>;
        switch (r.routine) {
            case Routine::Hemm:
                return Invoke(host ? H::hemm : H::deviceHemm, o[0], o[1], r.m, r.n,
                              Narrow<T>(alpha), a, s.a.ld, b, s.b.ld, Narrow<T>(beta), c, s.c.ld);
            case Routine::Herk:
                return Invoke(host ? H::herk : H::deviceHerk, o[0], o[1], r.n, r.k,
                              Real<T>(alpha.real()), a, s.a.ld, Real<T>(beta), c, s.c.ld);
            case Routine::Her2k:
                return Invoke(host ? H::her2k : H::deviceHer2k, o[0], o[1], r.n, r.k,
                              Narrow<T>(alpha), a, s.a.ld, b, s.b.ld, Real<T>(beta), c, s.c.ld);
            default:
                break;
        }
    }
    return orvaUnspecifiedError;
}

// One call of the row's routine in the given form, on operands of the layout s.
template <class T>
orvaStatus Call(const Row& r, Form form, const Layout& s, Wide alpha, double beta, T* a, T* b,
                T* c) {
    const bool host = form == Form::Host;
    const char* o = r.options;
    const T al = Narrow<T>(alpha), be = Narrow<T>(beta);
    switch (r.routine) {
        case Routine::Gemm:
            return Invoke(host ? Blas<T>::gemm : Blas<T>::deviceGemm, o[0], o[1], r.m, r.n, r.k, al,
                          a, s.a.ld, b, s.b.ld, be, c, s.c.ld);
        case Routine::Gemv:
            return Invoke(host ? Blas<T>::gemv : Blas<T>::deviceGemv, o[0], r.m, r.n, al, a, s.a.ld,
                          b, r.inc, be, c, r.inc);
        case Routine::Symv:
            return Invoke(host ? SymmetricVector<T>::symv : SymmetricVector<T>::deviceSymv, o[0],
                          r.n, al, a, s.a.ld, b, r.inc, be, c, r.inc);
        case Routine::Trsm:
            return Invoke(host ? Blas<T>::trsm : Blas<T>::deviceTrsm, o[0], o[1], o[2], o[3], r.m,
                          r.n, al, a, s.a.ld, c, s.c.ld);
        case Routine::Trmm:
            return Invoke(host ? Blas<T>::trmm : Blas<T>::deviceTrmm, o[0], o[1], o[2], o[3], r.m,
                          r.n, al, a, s.a.ld, c, s.c.ld);
        case Routine::Symm:
            return Invoke(host ? Blas<T>::symm : Blas<T>::deviceSymm, o[0], o[1], r.m, r.n, al, a,
                          s.a.ld, b, s.b.ld, be, c, s.c.ld);
        case Routine::Syrk:
            return Invoke(host ? Blas<T>::syrk : Blas<T>::deviceSyrk, o[0], o[1], r.n, r.k, al, a,
                          s.a.ld, be, c, s.c.ld);
        case Routine::Syr2k:
            return Invoke(host ? Blas<T>::syr2k : Blas<T>::deviceSyr2k, o[0], o[1], r.n, r.k, al, a,
                          s.a.ld, b, s.b.ld, be, c, s.c.ld);
        default:
            return CallHermitian(r, form, s, alpha, beta, a, b, c);
    }
}

// The operands of a test, each layout and fill made once: the large ones recur across rows and
// betas, and making them anew would take most of the time.
template <class T>
class Operands {
  public:
    const std::vector<T>& Get(const Stored& s, bool poisoned) {
        std::vector<T>& v = made_[{s.Size(), s.ld, poisoned}];
        if (v.empty()) v = poisoned ? Poison<T>(s) : Finite<T>(s);
        return v;
    }

  private:
    std::map<std::tuple<std::size_t, int, bool>, std::vector<T>> made_;
};

// A call of a row's routine with the given alpha and beta. The operands that alpha removes are
// poisoned, and so is the output when beta zero makes it unread.
template <class T>
struct Problem {
    Row row;
    Wide alpha;
    double beta;
    Layout layout;
    const std::vector<T>&a, &b, &c;
    std::vector<T> out;

    Problem(Operands<T>& operands, const Row& r, Wide al, double be)
        : row(r),
          alpha(al),
          beta(be),
          layout(LayoutOf(r)),
          a(operands.Get(layout.a, true)),
          b(operands.Get(layout.b, true)),
          c(operands.Get(layout.c, beta == 0)) {}

    // Whether the routine writes element (i, j) of its output: the uplo triangle of an update.
    bool Written(int i, int j) const {
        if (i >= layout.c.rows) return false;
        if (!IsUpdate(row.routine)) return true;
        return row.options[0] == 'U' ? i <= j : i >= j;
    }

    // beta times the start in one multiplication, exact for beta two as in the routine.
    T Scaled(T x, bool diagonal) const {
        if (beta == 0) return T(0);
        if (beta == 1) return x;
        if constexpr (orva::IsComplex<T>::value) {
            if (diagonal && KeepsDiagonalReal(row.routine)) return T(Real<T>(beta) * x.re);
        }
        return Real<T>(beta) * x;
    }

    // The output: scaled where the routine writes, as it was elsewhere.
    std::vector<T> Expected() const {
        std::vector<T> expected = c;
        const Stored& s = layout.c;
        for (int j = 0; j < s.cols; ++j)
            for (int i = 0; i < s.ld; ++i)
                if (Written(i, j)) At(expected, i, j, s.ld) = Scaled(At(c, i, j, s.ld), i == j);
        return expected;
    }

    // The routines only read a and b.
    orvaStatus Run(Form form) {
        out = c;
        if (form == Form::Host)
            return Call(row, form, layout, alpha, beta, const_cast<T*>(a.data()),
                        const_cast<T*>(b.data()), out.data());
        DeviceArray<T> da(a), db(b), dc(out);
        const orvaStatus status =
            Call(row, form, layout, alpha, beta, da.get(), db.get(), dc.get());
        out = dc.ToHost();
        return status;
    }

    std::string Name() const {
        return std::string(kNames[static_cast<int>(row.routine)]) + " " + row.options + " " +
               std::to_string(row.m) + " " + std::to_string(row.n) + " " + std::to_string(row.k) +
               " inc " + std::to_string(row.inc) + " beta " + std::to_string(beta);
    }
};

// The routine's name in cuBLAS without its precision: symv is hemv for the complex types.
template <class T>
std::string CublasName(Routine r) {
    if (r == Routine::Symv && orva::IsComplex<T>::value) return "hemv";
    return kNames[static_cast<int>(r)];
}

// The level-2 and level-3 cuBLAS routines among the calls, named without prefix, precision and
// suffix: cublasZherk_v2 is herk.
std::vector<std::string> CublasRoutines(const std::vector<std::string>& calls) {
    std::vector<std::string> routines;
    for (const std::string& call : calls) {
        if (call.rfind("cublas", 0) != 0 || call.size() <= 10) continue;
        const std::string name = call.substr(7, call.size() - 10);
        if (name == "hemv" ||
            std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames))
            routines.push_back(name);
    }
    return routines;
}

// The road of a call: one call of the routine's own cuBLAS form, and no kernel.
template <class T>
::testing::AssertionResult TakesOneCublasCall(const std::vector<std::string>& calls, Routine r) {
    if (std::find(calls.begin(), calls.end(), "cudaLaunch") != calls.end())
        return ::testing::AssertionFailure() << "a kernel ran";
    const std::vector<std::string> routines = CublasRoutines(calls);
    if (routines == std::vector<std::string>{CublasName<T>(r)})
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << routines.size() << " cuBLAS routines ran";
}

template <class Case>
class ZeroAlphaTest : public LibraryTest {};
TYPED_TEST_SUITE(ZeroAlphaTest, AllCases);

TYPED_TEST(ZeroAlphaTest, TakesOneCublasCallThatReadsNoOperandAndOnlyScales) {
    using T = typename TypeParam::Type;
    Operands<T> operands;
    for (const Row& row : kRows) {
        if (IsHermitian(row.routine) && !orva::IsComplex<T>::value) continue;
        for (const double beta : BetasOf(row.routine)) {
            Problem<T> p(operands, row, row.alpha, beta);
            orvaStatus status = orvaUnspecifiedError;
            const std::vector<std::string> calls =
                CallsOf([&] { status = p.Run(TypeParam::form); });
            ASSERT_EQ(status, orvaNoError) << p.Name();
            EXPECT_TRUE(SameElements(p.out, p.Expected())) << p.Name();
            EXPECT_TRUE(TakesOneCublasCall<T>(calls, row.routine)) << p.Name();
        }
    }
}

}  // namespace
