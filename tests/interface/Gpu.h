// What the interface tests need to know of the machine: whether a usable GPU answers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "orva.h"

// Empty when the library sees a usable GPU, else why not.
inline std::string WhyNoGpu() {
    int count = 0;
    const orvaStatus status = orvaGetDeviceCount(&count);
    if (status != orvaNoError) {
        char text[256];
        orvaGetErrorInfoString(status, orvaGetErrorInfo(), text, sizeof text);
        return std::string("no GPU answers: ") + text;
    }
    return count > 0 ? std::string() : "no usable GPU is present";
}

#define ORVA_REQUIRE_GPU()                     \
    do {                                       \
        const std::string why = WhyNoGpu();    \
        if (!why.empty()) GTEST_SKIP() << why; \
    } while (0)

// A test that runs with the library initialised on the test's thread.
class Initialized : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVA_REQUIRE_GPU();
        ASSERT_EQ(orvaInitialize(), orvaNoError);
        initialized_ = true;
    }
    void TearDown() override {
        if (initialized_) orvaShutdown();
    }

  private:
    bool initialized_ = false;
};
