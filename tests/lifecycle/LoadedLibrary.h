// The library as a program that opens it at run time sees it: opened by path, its exports
// resolved by name, and a small workload whose answers are checked on the host. A failure ends
// the program with a message and a nonzero status, so that each program is one test.
#pragma once

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "orva.h"
#include "orva_cpu.h"

namespace lifecycle {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

inline void Require(bool condition, const char* what) {
    if (!condition) Fail(what);
}

class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) Fail(dlerror());
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // The export of that name, looked up in the library and what it depends on.
    template <class F>
    F Symbol(const char* name) const {
        void* address = dlsym(handle_, name);
        if (!address) Fail(dlerror());
        return reinterpret_cast<F>(address);
    }

    void Close() {
        Require(dlclose(handle_) == 0, "dlclose failed");
        handle_ = nullptr;
    }

  private:
    void* handle_;
};

// Whether the object at path is still mapped in the process.
inline bool StillLoaded(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// The exports that the programs call.
struct Api {
    explicit Api(const LoadedLibrary& lib)
        : initialize(lib.Symbol<decltype(&orvaInitialize)>("orvaInitialize")),
          shutdown(lib.Symbol<decltype(&orvaShutdown)>("orvaShutdown")),
          sgemm(lib.Symbol<decltype(&orvaSgemm)>("orvaSgemm")),
          sgesv(lib.Symbol<decltype(&orvaSgesv)>("orvaSgesv")),
          liveHandles(lib.Symbol<decltype(&orvaCpuLiveHandles)>("orvaCpuLiveHandles")),
          liveStreams(lib.Symbol<decltype(&orvaCpuLiveStreams)>("orvaCpuLiveStreams")) {}

    decltype(&orvaInitialize) initialize;
    decltype(&orvaShutdown) shutdown;
    decltype(&orvaSgemm) sgemm;
    decltype(&orvaSgesv) sgesv;
    decltype(&orvaCpuLiveHandles) liveHandles;
    decltype(&orvaCpuLiveStreams) liveStreams;
};

inline std::vector<float> Values(std::size_t n, unsigned seed) {
    std::vector<float> v(n);
    for (float& x : v) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<float>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
    return v;
}

// C := A B of order n, against the product summed in double.
inline bool GemmIsRight(const Api& api, int n, unsigned seed) {
    const std::size_t count = static_cast<std::size_t>(n) * n;
    const std::vector<float> a = Values(count, seed), b = Values(count, seed + 1);
    std::vector<float> c(count, 0.0f);
    float one = 1.0f, zero = 0.0f;
    if (api.sgemm('N', 'N', n, n, n, one, const_cast<float*>(a.data()), n,
                  const_cast<float*>(b.data()), n, zero, c.data(), n) != orvaNoError)
        return false;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double sum = 0, size = 0;
            for (int l = 0; l < n; ++l) {
                const double term = double{a[i + l * n]} * b[l + j * n];
                sum += term;
                size += std::abs(term);
            }
            if (std::abs(c[i + j * n] - sum) > 4.0 * n * 1.2e-7 * size) return false;
        }
    return true;
}

// A X = B of order n (past the panel width of every device) with one right-hand side, by the
// residual of the solution.
inline bool GesvIsRight(const Api& api, int n, unsigned seed) {
    const std::size_t count = static_cast<std::size_t>(n) * n;
    const std::vector<float> a = Values(count, seed), b = Values(static_cast<std::size_t>(n), seed);
    std::vector<float> lu = a, x = b;
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    if (api.sgesv(n, 1, lu.data(), n, ipiv.data(), x.data(), n) != orvaNoError) return false;
    double residual = 0, normA = 0, normX = 0;
    for (int i = 0; i < n; ++i) {
        double r = b[i], row = 0;
        for (int j = 0; j < n; ++j) {
            r -= double{a[i + j * n]} * x[j];
            row += std::abs(a[i + j * n]);
        }
        residual = std::fmax(residual, std::abs(r));
        normA = std::fmax(normA, row);
        normX = std::fmax(normX, std::abs(x[i]));
    }
    return residual <= 30.0 * n * 1.2e-7 * normA * normX;
}

// A gemm and a solve whose LU factorisation runs in panels, with streams and page-locked buffers.
inline bool ComputesRight(const Api& api, unsigned seed) {
    return GemmIsRight(api, 70, seed) && GesvIsRight(api, 200, seed);
}

}  // namespace lifecycle
