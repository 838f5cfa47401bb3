// Shared pieces of the tests of the Householder family: reflectors made by the host LAPACK,
// device round trips of padded host matrices, the tolerances and the checks of what must stay.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Dense.h"
#include "DeviceArrays.h"
#include "LibraryTest.h"
#include "core/Options.h"
#include "core/Status.h"
#include "cudalib/MemoryPool.h"
#include "drivers/HostLapack.h"
#include "orva_cpu.h"

namespace testing_support {

// The factorisations whose reflectors the drivers take.
enum class Layout { Qr, Lq, Rq };

// The matrix with one column of storage beyond its last: the complex matrix-vector kernel of the
// host BLAS may read up to one stride past the end of a row, which the row-oriented host routines
// hand it as a vector.
template <class T>
HostMatrix<T> WithSlack(HostMatrix<T> A) {
    A.a.resize(A.a.size() + static_cast<std::size_t>(A.ld));
    return A;
}

// A rows x cols random matrix as the host LAPACK factors it, with its min(rows, cols) factors.
template <class T>
struct Factored {
    HostMatrix<T> a;
    std::vector<T> tau;
};

template <class T>
Factored<T> Factor(Layout layout, int rows, int cols, unsigned seed, int pad = 3) {
    Factored<T> f{WithSlack(HostMatrix<T>(rows, cols, pad, seed)),
                  std::vector<T>(static_cast<std::size_t>(std::max(1, std::min(rows, cols))))};
    if (layout == Layout::Qr) orva::HostGeqrf<T>(rows, cols, f.a.data(), f.a.ld, f.tau.data());
    if (layout == Layout::Lq) orva::HostGelqf<T>(rows, cols, f.a.data(), f.a.ld, f.tau.data());
    if (layout == Layout::Rq) orva::HostGerqf<T>(rows, cols, f.a.data(), f.a.ld, f.tau.data());
    return f;
}

// The element type's own letter for the conjugate transpose.
template <class T>
char AdjointLetter() {
    return NormalizeTrans<T>('C');
}

template <class T>
T NaN() {
    return Narrow<T>({std::numeric_limits<double>::quiet_NaN(), 0});
}

// The largest 2-norm of a column: the scale of the errors of an orthogonal transformation.
template <class T>
double MaxColumnNorm(const HostMatrix<T>& A) {
    double worst = 0;
    for (int j = 0; j < A.n; ++j) {
        double sum = 0;
        for (int i = 0; i < A.m; ++i) sum += Magnitude(A(i, j)) * Magnitude(A(i, j));
        worst = std::max(worst, std::sqrt(sum));
    }
    return worst;
}

// A device copy of a padded host matrix, and the matrix back from it.
template <class T>
class DeviceMatrix {
  public:
    explicit DeviceMatrix(const HostMatrix<T>& host) : host_(host), array_(host.a) {}
    T* get() const { return array_.get(); }
    int ld() const { return host_.ld; }
    HostMatrix<T> ToHost() const {
        HostMatrix<T> copy = host_;
        copy.a = array_.ToHost();
        return copy;
    }

  private:
    HostMatrix<T> host_;
    DeviceArray<T> array_;
};

// A call that must be refused with the given info, status 7.
struct Refusal {
    const char* what;
    std::function<void()> call;
    int info;
};

inline void ExpectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": accepted, expected " << c.info;
        } catch (const orva::InfoException& e) {
            EXPECT_EQ(e.info(), c.info) << c.what;
            EXPECT_EQ(e.status(), orvaArgumentError) << c.what;
        }
    }
}

// The device with room for only `bytes` more than it holds now, for the scope of the result. The
// pool of T makes its blocks for small requests at its first request, here, before the room is
// set; idle blocks count as held, and an allocation that fails frees them first.
template <class T>
DeviceMemoryLimit DeviceRoom(std::size_t bytes) {
    cudalib::MemoryPool<T>::request(1, cudalib::StreamHandle(nullptr));
    return DeviceMemoryLimit(orvaCpuDeviceBytesInUse(0) + bytes);
}

// So many rows that the work matrix of a blocked step of the Householder drivers or gebrd, 32
// or more columns of all the rows, exceeds the room of a call on a few columns (RoomFor) and the
// idle blocks of a fresh pool together; the few columns, which the host factors alone, fit.
constexpr int kTallRows = 400000;

// Room for a call whose operands hold `elements` elements of T: twice that, and 2 MiB.
template <class T>
std::size_t RoomFor(std::size_t elements) {
    return 2 * elements * sizeof(T) + (std::size_t{2} << 20);
}

// Whether body asks for page-locked memory or a stream: the apparatus of a blocked step.
template <class Body>
bool BuildsBlockedApparatus(Body body) {
    const std::vector<std::string> calls = CallsOf(body);
    return std::any_of(calls.begin(), calls.end(), [](const std::string& name) {
        return name == "cudaMallocHost" || name == "cudaStreamCreate";
    });
}

}  // namespace testing_support
