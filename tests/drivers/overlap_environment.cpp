// With ORVA_TEST_NO_OVERLAP set, the suite runs on a device that cannot copy while it computes,
// where the drivers' streams are the default stream and their copies synchronous. The device
// is described before the library first reads it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "orva_cpu.h"

namespace {

class NoOverlap : public ::testing::Environment {
  public:
    void SetUp() override { orvaCpuSetOverlap(0, 0); }
};

const bool registered = std::getenv("ORVA_TEST_NO_OVERLAP") != nullptr &&
                        ::testing::AddGlobalTestEnvironment(new NoOverlap) != nullptr;

}  // namespace
