// The last-error rules and the error texts.
#include <set>
#include <string>
#include <thread>

#include "PlatformTest.h"

namespace {

using Errors = PlatformTest;

// The device has 16 bytes here, so the 17-byte fill gives a second failure with another code. That
// shows that a later failure replaces an unread one.
TEST_F(Errors, LastErrorIsTheLatestFailureUntilRead) {
    DeviceBuffer d(16);
    EXPECT_EQ(cudaPeekAtLastError(), cudaSuccess);
    EXPECT_EQ(cudaSetDevice(7), cudaErrorInvalidDevice);
    EXPECT_EQ(cudaMemset(d.get(), 0, 16), cudaSuccess);  // success leaves it
    EXPECT_EQ(cudaPeekAtLastError(), cudaErrorInvalidDevice);
    EXPECT_EQ(cudaPeekAtLastError(), cudaErrorInvalidDevice);  // peeking leaves it
    EXPECT_EQ(cudaMemset(d.get(), 0, 17), cudaErrorInvalidDevicePointer);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidDevicePointer);  // the latest failure
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);                    // reading clears it
}

TEST_F(Errors, LastErrorBelongsToTheThread) {
    EXPECT_EQ(cudaSetDevice(-1), cudaErrorInvalidDevice);
    // Starts as an error, so the success expected below can only come from the other thread's own
    // peek.
    cudaError_t seen = cudaErrorUnknown;
    std::thread other([&] {
        seen = cudaPeekAtLastError();
        // Fails after the peek, in the other thread only. This thread must still find its own
        // invalid device afterwards, neither cleared nor replaced.
        cudaMalloc(static_cast<void**>(nullptr), 1);
    });
    other.join();
    EXPECT_EQ(seen, cudaSuccess);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidDevice);
}

TEST_F(Errors, EachCodeHasItsOwnText) {
    const cudaError_t codes[] = {
        cudaSuccess,
        cudaErrorInvalidValue,
        cudaErrorMemoryAllocation,
        cudaErrorInitializationError,
        cudaErrorInvalidConfiguration,
        cudaErrorInvalidPitchValue,
        cudaErrorInvalidDevicePointer,
        cudaErrorInvalidMemcpyDirection,
        cudaErrorMemoryValueTooLarge,
        cudaErrorInsufficientDriver,
        cudaErrorMissingConfiguration,
        cudaErrorInvalidDeviceFunction,
        cudaErrorNoDevice,
        cudaErrorInvalidDevice,
        cudaErrorInvalidResourceHandle,
        cudaErrorLaunchFailure,
        cudaErrorUnknown,
    };
    // 555 stands for a code the runtime does not know. The text is copied into a string so that it
    // can be compared with the later ones.
    const std::string unknown = cudaGetErrorString(static_cast<cudaError_t>(555));
    std::set<std::string> texts;
    for (cudaError_t code : codes) {
        const std::string text = cudaGetErrorString(code);
        EXPECT_FALSE(text.empty());
        // This holds for cudaErrorUnknown too: it is a code with its own text, different from the
        // one for unrecognized numbers.
        EXPECT_NE(text, unknown) << code;
        texts.insert(text);
    }
    // A set drops duplicates, so it reaches the 17 codes of the list only if no two texts are
    // equal.
    EXPECT_EQ(texts.size(), std::size(codes));
    EXPECT_EQ(cudaGetErrorString(static_cast<cudaError_t>(556)), unknown);
    // Asking for a text, even that of an unrecognized code, is not itself a failure.
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

}  // namespace
