// Shared pieces of the tests of geqrf, trtrs, gels and gglse: the exports by element type, the
// host LAPACK's gels and gglse as references, the calls of the inside under an entry frame, and
// the measures of the results.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "Dense.h"
#include "DeviceArrays.h"
#include "HouseholderTesting.h"
#include "Interface.h"
#include "LapackExports.h"
#include "core/EntryFrame.h"
#include "orva.h"
#include "orva_core.h"

extern "C" {
// clang-format off
void sgels_(const char*, const int*, const int*, const int*, float*, const int*, float*, const int*, float*, const int*, int*, std::size_t);
void cgels_(const char*, const int*, const int*, const int*, orva::Complex<float>*, const int*, orva::Complex<float>*, const int*, orva::Complex<float>*, const int*, int*, std::size_t);
void sgglse_(const int*, const int*, const int*, float*, const int*, float*, const int*, float*, float*, float*, float*, const int*, int*);
void cgglse_(const int*, const int*, const int*, orva::Complex<float>*, const int*, orva::Complex<float>*, const int*, orva::Complex<float>*, orva::Complex<float>*, orva::Complex<float>*, orva::Complex<float>*, const int*, int*);
// clang-format on
}

namespace testing_support {

// The exports, with the host LAPACK's drivers beside them as references.
template <class T>
struct Qr;
template <>
struct Qr<float> : Lapack<float> {
    static constexpr auto hostGels = sgels_;
    static constexpr auto hostGglse = sgglse_;
};
template <>
struct Qr<C> : Lapack<C> {
    static constexpr auto hostGels = cgels_;
    static constexpr auto hostGglse = cgglse_;
};

constexpr Form kForms[] = {Form::Host, Form::Device};
inline const char* Name(Form form) { return form == Form::Host ? "host" : "device"; }

// An operation of the inside, run under the entry frame of a device form.
template <class T, class Body>
orvaStatus Inside(Body body) {
    return RunEntry<T>(EntryForm::Device, body);
}

// The status and the error info that a call recorded.
struct Outcome {
    orvaStatus status;
    int info;
    bool operator==(const Outcome& o) const { return status == o.status && info == o.info; }
};
inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "status " << o.status << ", info " << o.info;
}
inline Outcome Recorded(orvaStatus status) { return {status, orvaGetErrorInfo()}; }

// The workspace query of a host LAPACK routine, then the call with that workspace.
template <class T, class Call>
int WithWorkspace(Call call) {
    int info = 0, lwork = -1;
    T query{};
    call(&query, &lwork, &info);
    lwork = std::max(1, static_cast<int>(RealPart(query)));
    std::vector<T> work(static_cast<std::size_t>(lwork));
    call(work.data(), &lwork, &info);
    return info;
}

template <class T>
int HostGels(char trans, HostMatrix<T>& A, HostMatrix<T>& B) {
    return WithWorkspace<T>([&](T* work, const int* lwork, int* info) {
        Qr<T>::hostGels(&trans, &A.m, &A.n, &B.n, A.data(), &A.ld, B.data(), &B.ld, work, lwork,
                        info, 1);
    });
}

// A dense product in double precision: op(A) B with op one of 'N', 'C'.
inline std::vector<Wide> Product(char opA, int m, int n, int k, const std::vector<Wide>& A, int lda,
                                 const std::vector<Wide>& B, int ldb) {
    std::vector<Wide> product(static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0);
    for (int j = 0; j < n; ++j)
        for (int l = 0; l < k; ++l) {
            const Wide b = B[std::size_t(l) + std::size_t(j) * ldb];
            for (int i = 0; i < m; ++i) {
                const Wide a = opA == 'N' ? A[std::size_t(i) + std::size_t(l) * lda]
                                          : std::conj(A[std::size_t(l) + std::size_t(i) * lda]);
                product[std::size_t(i) + std::size_t(j) * m] += a * b;
            }
        }
    return product;
}

// The rows x cols leading block of a host matrix, dense in double precision.
template <class T>
std::vector<Wide> Wider(const HostMatrix<T>& A, int rows, int cols) {
    std::vector<Wide> w(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i) w[std::size_t(i) + std::size_t(j) * rows] = Widen(A(i, j));
    return w;
}

// The 1-norm of a dense rows x cols matrix.
inline double OneNorm(const std::vector<Wide>& a, int rows, int cols) {
    double norm = 0;
    for (int j = 0; j < cols; ++j) {
        double sum = 0;
        for (int i = 0; i < rows; ++i) sum += std::abs(a[std::size_t(i) + std::size_t(j) * rows]);
        norm = std::max(norm, sum);
    }
    return norm;
}

inline double MaxMagnitude(const std::vector<Wide>& v) {
    double worst = 0;
    for (const Wide& x : v) worst = std::max(worst, std::abs(x));
    return worst;
}

// The largest difference of the rows x cols leading blocks, relative to the largest element of
// the expected one.
template <class T>
double RelativeDifference(const HostMatrix<T>& actual, const HostMatrix<T>& expected, int rows,
                          int cols) {
    std::vector<Wide> a = Wider(actual, rows, cols);
    const std::vector<Wide> e = Wider(expected, rows, cols);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] -= e[i];
    return MaxMagnitude(a) / std::max(MaxMagnitude(e), 1e-30);
}

// Adds a multiple of the identity to the leading square block, so that random matrices are
// comfortably of full rank.
template <class T>
void Strengthen(HostMatrix<T>& A) {
    const double shift = std::sqrt(static_cast<double>(std::max(A.m, A.n)));
    for (int i = 0; i < std::min(A.m, A.n); ++i) A(i, i) = Narrow<T>(Widen(A(i, i)) + shift);
}

}  // namespace testing_support
