// Launching a kernel by the name its module registered it under, for the tests of the kernels
// that no launch function starts. The arguments are laid out as the library lays them out.
#pragma once

#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <string>

#include "lapack/cu/Kernel.h"
#include "orva_cpu.h"

namespace testing_support {

namespace registered_detail {

template <class Signature, std::size_t... I, class... A>
bool SetUp(std::index_sequence<I...>, A... args) {
    using Layout = typename cu::detail::LayoutOf<Signature>::type;
    const std::tuple<typename cu::KernelSignature<Signature>::template Parameter<I>...> values(
        args...);
    return ((cudaSetupArgument(&std::get<I>(values), sizeof(std::get<I>(values)),
                               Layout::Offset(I)) == cudaSuccess) &&
            ...);
}

}  // namespace registered_detail

// Launches the kernel registered as name, with the parameter types of Signature (its function
// pointer type), on the default stream. Fails the test, naming what is registered, when no
// module holds that name.
template <class Signature, class... A>
void LaunchByName(const char* name, dim3 grid, dim3 block, A... args) {
    const void* body = orvaCpuFindKernel(name);
    if (!body) {
        std::string names;
        for (std::size_t i = 0; const char* known = orvaCpuKernelName(i); ++i)
            names += std::string("\n  ") + known;
        ADD_FAILURE() << "no kernel registered as \"" << name << "\"; registered:" << names;
        return;
    }
    ASSERT_EQ(cudaConfigureCall(grid, block, 0, nullptr), cudaSuccess);
    ASSERT_TRUE(registered_detail::SetUp<Signature>(
        std::make_index_sequence<cu::KernelSignature<Signature>::count>(), args...));
    ASSERT_EQ(cudaLaunch(body), cudaSuccess) << name;
}

}  // namespace testing_support
