// On a device without double precision (compute capability below 1.3) every double and double
// complex entry refuses with status 4 before anything else, and leaves the error info alone.
#include <gtest/gtest.h>

#include <functional>

#include "Exports.h"
#include "LibraryTest.h"
#include "core/Devices.h"

namespace {

using namespace testing_support;

using BlasPrecision = LibraryTest;

TEST_F(BlasPrecision, DoublePrecisionNeedsComputeCapability13) {
    // The skip returns from the body here, so the calls below run only on a device that lacks
    // double precision.
    if (HasDouble(CurrentDevice())) GTEST_SKIP() << "the device has double precision";
    // Every operand is a non-null array with order and leading dimension 1, so the arguments give
    // no other reason to refuse.
    double d[4] = {};
    orvaComplexDouble z[4] = {}, zone = {1, 0};
    // Wrapping the lambdas in std::function lets closures of different types share one array, and
    // none runs before the loop. The two device entries are handed host arrays, so they must
    // refuse before touching an operand.
    const std::function<orvaStatus()> calls[] = {
        [&] { return orvaDgemm('N', 'N', 1, 1, 1, 1, d, 1, d, 1, 0, d, 1); },
        [&] { return orvaDeviceZgemm('N', 'N', 1, 1, 1, zone, z, 1, z, 1, zone, z, 1); },
        [&] { return orvaDgemv('N', 1, 1, 1, d, 1, d, 1, 0, d, 1); },
        [&] { return orvaDsymv('U', 1, 1, d, 1, d, 1, 0, d, 1); },
        [&] { return orvaZhemv('U', 1, zone, z, 1, z, 1, zone, z, 1); },
        [&] { return orvaDtrsm('L', 'U', 'N', 'N', 1, 1, 1, d, 1, d, 1); },
        [&] { return orvaZtrmm('L', 'U', 'N', 'N', 1, 1, zone, z, 1, z, 1); },
        [&] { return orvaDsymm('L', 'U', 1, 1, 1, d, 1, d, 1, 0, d, 1); },
        [&] { return orvaZhemm('L', 'U', 1, 1, zone, z, 1, z, 1, zone, z, 1); },
        [&] { return orvaDsyrk('U', 'N', 1, 1, 1, d, 1, 0, d, 1); },
        [&] { return orvaZherk('U', 'N', 1, 1, 1, z, 1, 0, z, 1); },
        [&] { return orvaDsyr2k('U', 'N', 1, 1, 1, d, 1, d, 1, 0, d, 1); },
        [&] { return orvaDeviceZher2k('U', 'N', 1, 1, zone, z, 1, z, 1, 0, z, 1); },
    };
    for (const auto& call : calls) {
        // Planted anew before each call, so an entry that clears or overwrites the info fails its
        // own check and not the next one's.
        orvaSetErrorInfo(55);
        EXPECT_EQ(call(), orvaInsufficientComputeCapability);
        EXPECT_EQ(orvaGetErrorInfo(), 55);
    }
    // The single-precision product must still succeed on the same device: the refusal depends on
    // the element type.
    float s[4] = {1, 1, 1, 1};
    EXPECT_EQ(orvaSgemm('N', 'N', 1, 1, 1, 1, s, 1, s, 1, 0, s, 1), orvaNoError);
}

}  // namespace
