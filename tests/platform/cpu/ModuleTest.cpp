// The registration of kernel modules: at load, in a test, and of foreign or unknown modules.
#include <string>
#include <vector>

#include "TestKernels.h"

namespace {

using Modules = PlatformTest;

void Shared(const void*) {}
void OnlyFirst(const void*) {}
void Lonely(const void*) {}

// Registered by a static initialiser, before main.
const TestModule atLoad("ModuleTest.atLoad", {{Shared, "Shared"}, {OnlyFirst, "OnlyFirst"}});

std::string Name(const orvaCpuModule& m) { return m.name != nullptr ? m.name : "(none)"; }

// The names of all live kernel registrations, in order.
std::vector<std::string> KernelNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; const char* name = orvaCpuKernelName(i); ++i) names.push_back(name);
    return names;
}

const void* Address(orvaCpuBlockBody body) { return reinterpret_cast<const void*>(body); }

TEST_F(Modules, AModuleRegisteredAtLoadIsListed) {
    bool found = false;
    for (std::size_t i = 0; i < orvaCpuModuleCount(); ++i) {
        const orvaCpuModule m = orvaCpuModuleEntry(i);
        if (Name(m) == "ModuleTest.atLoad") {
            found = true;
            EXPECT_EQ(m.kernels, 2);
        }
    }
    EXPECT_TRUE(found);
}

// Modules are listed in registration order while live, and their kernels by name; unregistered
// ones are recorded in the order of unregistration. A kernel of two modules launches while
// either is live.
TEST_F(Modules, RegistrationsAndUnregistrationsAreRecordedInOrder) {
    const std::size_t live = orvaCpuModuleCount(), gone = orvaCpuUnregisteredCount();
    const std::vector<std::string> kernelsBefore = KernelNames();
    const auto launch = [] { return Launch(Shared, {1, 1}, 0); };
    {
        TestModule first("first", {{Shared, "first.Shared"}, {OnlyFirst, "first.Only"}});
        {
            TestModule second("second", {{Shared, "second.Shared"}});
            std::vector<std::string> kernels = kernelsBefore;
            kernels.insert(kernels.end(), {"first.Shared", "first.Only", "second.Shared"});
            EXPECT_EQ(KernelNames(), kernels);
            EXPECT_EQ(orvaCpuFindKernel("first.Only"), Address(OnlyFirst));
            EXPECT_EQ(orvaCpuFindKernel("second.Shared"), Address(Shared));
            ASSERT_EQ(orvaCpuModuleCount(), live + 2);
            EXPECT_EQ(Name(orvaCpuModuleEntry(live)), "first");
            EXPECT_EQ(orvaCpuModuleEntry(live).kernels, 2);
            EXPECT_EQ(Name(orvaCpuModuleEntry(live + 1)), "second");
            EXPECT_EQ(orvaCpuModuleEntry(live + 1).kernels, 1);
            EXPECT_EQ(orvaCpuModuleEntry(live + 2).name, nullptr);
        }
        ASSERT_EQ(orvaCpuModuleCount(), live + 1);
        EXPECT_EQ(Name(orvaCpuModuleEntry(live)), "first");
        ASSERT_EQ(orvaCpuUnregisteredCount(), gone + 1);
        EXPECT_STREQ(orvaCpuUnregisteredName(gone), "second");
        EXPECT_EQ(launch(), cudaSuccess);
    }
    EXPECT_EQ(orvaCpuModuleCount(), live);
    EXPECT_EQ(KernelNames(), kernelsBefore);
    EXPECT_EQ(orvaCpuFindKernel("first.Only"), nullptr);
    EXPECT_EQ(orvaCpuFindKernel(nullptr), nullptr);
    ASSERT_EQ(orvaCpuUnregisteredCount(), gone + 2);
    EXPECT_STREQ(orvaCpuUnregisteredName(gone + 1), "first");
    EXPECT_EQ(orvaCpuUnregisteredName(gone + 2), nullptr);
    EXPECT_EQ(launch(), cudaSuccess) << "the module registered at load still holds it";
    cudaDeviceSynchronize();
}

// A fat binary of another platform, an unknown handle and a stale one register and unregister
// nothing.
TEST_F(Modules, ForeignAndUnknownModulesRegisterNothing) {
    const std::size_t live = orvaCpuModuleCount(), gone = orvaCpuUnregisteredCount();
    orvaCpuFatBinary foreign{0x12345678u, "foreign"};
    void** handles[] = {__cudaRegisterFatBinary(&foreign), __cudaRegisterFatBinary(nullptr)};
    for (void** handle : handles) {
        EXPECT_EQ(handle, nullptr);
        __cudaRegisterFunction(handle, reinterpret_cast<const char*>(Lonely), nullptr, "Lonely", -1,
                               nullptr, nullptr, nullptr, nullptr, nullptr);
        __cudaUnregisterFatBinary(handle);
    }
    orvaCpuFatBinary ours{kOrvaCpuFatBinaryMagic, "stale"};
    void** stale = __cudaRegisterFatBinary(&ours);
    __cudaUnregisterFatBinary(stale);
    __cudaRegisterFunction(stale, reinterpret_cast<const char*>(Lonely), nullptr, "Lonely", -1,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
    __cudaUnregisterFatBinary(stale);
    EXPECT_EQ(orvaCpuModuleCount(), live);
    EXPECT_EQ(orvaCpuUnregisteredCount(), gone + 1);
    EXPECT_EQ(Launch(Lonely, {1, 1}, 0), cudaErrorInvalidDeviceFunction);
    cudaGetLastError();
}

}  // namespace
