/*
 * Checks how devices are counted, described and selected, and skips each test where no usable GPU
 * answers. The queries that work without initialisation run as plain tests, while selection uses a
 * fixture that initialises before the body and shuts down after it. Refusals are judged by the
 * returned status together with the info value, which the library keeps for a later call to read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "Gpu.h"

namespace {

TEST(Devices, CountAndInfoNeedNoInitialisation) {
    ORVA_REQUIRE_GPU();
    int count = 0;
    ASSERT_EQ(orvaGetDeviceCount(&count), orvaNoError);
    ASSERT_GT(count, 0);
    for (int device = 0; device < count; ++device) {
        char text[256];
        ASSERT_EQ(orvaGetDeviceInfo(device, text, sizeof text), orvaNoError);
        const std::string info = text;
        // "name (12 GB)"
        ASSERT_GT(info.size(), 6u);
        EXPECT_EQ(info.back(), ')');
        EXPECT_NE(info.find(" ("), std::string::npos);
        EXPECT_EQ(info.substr(info.size() - 2), "B)");
    }
}

TEST(Devices, ArgumentsAreCheckedInOrder) {
    ORVA_REQUIRE_GPU();
    int count = 0;
    ASSERT_EQ(orvaGetDeviceCount(&count), orvaNoError);
    char buf[8];
    struct Case {
        std::function<orvaStatus()> call;
        int info;
    };
    // The info is the negated position of the refused argument. The row with a null buffer and
    // length 0 breaks two rules and expects -2, so the earlier argument wins. Devices run from 0
    // to count - 1, which makes count the first index out of range.
    const Case cases[] = {
        {[] { return orvaGetDeviceCount(nullptr); }, -1},
        {[] { return orvaSelectDevice(-1); }, -1},
        {[&] { return orvaSelectDevice(count); }, -1},
        {[&] { return orvaGetDeviceInfo(count, buf, sizeof buf); }, -1},
        {[] { return orvaGetDeviceInfo(0, nullptr, 0); }, -2},
        {[&] { return orvaGetDeviceInfo(0, buf, 0); }, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), orvaArgumentError) << c.info;
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
    }
}

TEST(Devices, InfoIsCutToTheBuffer) {
    ORVA_REQUIRE_GPU();
    // Five bytes hold four characters and the terminator. The '#' fill would show up in the
    // comparison if the call wrote nothing.
    char full[256], cut[5] = "####";
    ASSERT_EQ(orvaGetDeviceInfo(0, full, sizeof full), orvaNoError);
    ASSERT_EQ(orvaGetDeviceInfo(0, cut, sizeof cut), orvaNoError);
    EXPECT_EQ(std::string(cut), std::string(full, 4));
}

TEST(Devices, ExecutingDeviceNeedsInitialisationAndWritesNothingBefore) {
    ORVA_REQUIRE_GPU();
    // The 77 here and the 5 below are marks: the refused call must leave both the output and the
    // stored info alone, although it does replace the last status.
    int device = 77;
    orvaSetErrorInfo(5);
    EXPECT_EQ(orvaGetExecutingDevice(&device), orvaNotInitialized);
    EXPECT_EQ(device, 77);
    EXPECT_EQ(orvaGetErrorInfo(), 5);
    EXPECT_EQ(orvaGetLastStatus(), orvaNotInitialized);
}

class InitializedDevices : public Initialized {};

// Selection is per thread: another thread still runs on device 0.
TEST_F(InitializedDevices, SelectionIsThePerThreadCurrentDevice) {
    int count = 0;
    ASSERT_EQ(orvaGetDeviceCount(&count), orvaNoError);
    if (count < 2) GTEST_SKIP() << "needs two devices";
    ASSERT_EQ(orvaSelectDevice(1), orvaNoError);
    int device = -1;
    ASSERT_EQ(orvaGetExecutingDevice(&device), orvaNoError);
    EXPECT_EQ(device, 1);
    // This thread never initialises, yet its query succeeds: initialisation holds across threads,
    // the selected device does not.
    std::thread([] {
        int other = -1;
        EXPECT_EQ(orvaGetExecutingDevice(&other), orvaNoError);
        EXPECT_EQ(other, 0);
    }).join();
    EXPECT_EQ(orvaGetExecutingDevice(nullptr), orvaArgumentError);
    EXPECT_EQ(orvaGetErrorInfo(), -1);
    // Returns this thread to device 0, so that device 1 does not stay selected for whatever runs
    // on it next.
    ASSERT_EQ(orvaSelectDevice(0), orvaNoError);
}

}  // namespace
