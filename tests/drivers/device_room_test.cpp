// Calls from empty pools on devices of every size around the room they need: a call that
// succeeds with some room succeeds with more, and a device short of memory serves alternating
// real and complex calls with no more allocations than an ample one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "QrTesting.h"

namespace {

using namespace testing_support;

orvaComplexFloat* Complex(std::vector<C>& a) {
    return reinterpret_cast<orvaComplexFloat*>(a.data());
}

struct Call {
    const char* name;
    std::function<orvaStatus()> run;
};

const Call kCalls[] = {
    {"Sgeqrf 300 x 250",
     [] {
         HostMatrix<float> A(300, 250);
         std::vector<float> tau(250);
         return orvaSgeqrf(A.m, A.n, A.data(), A.ld, tau.data());
     }},
    {"Sgesvd S S 200 x 150",
     [] {
         HostMatrix<float> A(200, 150), U(200, 150), VT(150, 150);
         std::vector<float> s(150);
         return orvaSgesvd('S', 'S', A.m, A.n, A.data(), A.ld, s.data(), U.data(), U.ld, VT.data(),
                           VT.ld);
     }},
    {"Sgels 300 x 250",
     [] {
         HostMatrix<float> A(300, 250), B(300, 2);
         return orvaSgels('N', A.m, A.n, B.n, A.data(), A.ld, B.data(), B.ld);
     }},
    {"Cgeqrf 300 x 250",
     [] {
         HostMatrix<C> A(300, 250);
         std::vector<C> tau(250);
         return orvaCgeqrf(A.m, A.n, Complex(A.a), A.ld, Complex(tau));
     }},
};

// Each call from empty pools on devices of 2 to 64 MB in steps of half a MB: it fails on the
// smallest, and from the first size on which it succeeds it succeeds on every larger one.
TEST_F(LibraryTest, MoreRoomNeverFailsACallThatFitsInLess) {
    constexpr std::size_t kStep = 500000, kSmallest = 2000000, kLargest = 64000000;
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.name);
        std::size_t fits = 0;
        for (std::size_t bytes = kSmallest; bytes <= kLargest; bytes += kStep) {
            orvaFreeBuffers();
            const DeviceMemoryLimit limit(bytes);
            const orvaStatus status = call.run();
            if (status == orvaNoError && fits == 0) fits = bytes;
            if (fits != 0) {
                EXPECT_EQ(status, orvaNoError) << bytes << " bytes, fits from " << fits;
            }
        }
        EXPECT_GT(fits, kSmallest) << "it fails on the smallest device and fits on some";
    }
}

// A system of order 4 solved in place; whether it succeeded.
template <class T>
bool SolvesASmallSystem(unsigned seed) {
    HostMatrix<T> A(4, 4, 0, seed), B(4, 1, 0, seed + 1);
    for (int i = 0; i < 4; ++i) A(i, i) += T(8);
    if constexpr (std::is_same_v<T, float>) {
        return orvaSgels('N', 4, 4, 1, A.data(), 4, B.data(), 4) == orvaNoError;
    } else {
        return orvaCgels('N', 4, 4, 1, Complex(A.a), 4, Complex(B.a), 4) == orvaNoError;
    }
}

// Twenty alternating real and complex calls, from empty pools. On 40 MiB the complex warm-up
// does not fit beside the real one: it makes what fits and frees none of the real blocks, so the
// calls need no more allocations than on an ample device.
TEST_F(LibraryTest, AShortDeviceServesAlternatingTypesFromTheirBlocks) {
    const auto allocations = [](unsigned seed) {
        orvaFreeBuffers();
        return CallCountOf(orvaCpuAllocation, [seed] {
            for (unsigned call = 0; call < 20; ++call)
                EXPECT_TRUE(call % 2 == 0 ? SolvesASmallSystem<float>(seed + call)
                                          : SolvesASmallSystem<C>(seed + call))
                    << "call " << call;
        });
    };
    const long ample = allocations(10);
    const DeviceMemoryLimit limit(std::size_t{40} << 20);
    EXPECT_LE(allocations(10), ample);
}

}  // namespace
