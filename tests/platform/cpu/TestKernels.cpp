/*
 * Registers the fat binary, then each kernel under its body's address, which Launch passes to
 * cudaLaunch; binary_ must stay declared before handle_.
 */
#include "TestKernels.h"

TestModule::TestModule(const char* name, std::initializer_list<TestKernel> kernels)
    : binary_{kOrvaCpuFatBinaryMagic, name}, handle_(__cudaRegisterFatBinary(&binary_)) {
    for (const TestKernel& k : kernels) {
        __cudaRegisterFunction(handle_, reinterpret_cast<const char*>(k.body),
                               const_cast<char*>(k.name), k.name, -1, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
    }
}
