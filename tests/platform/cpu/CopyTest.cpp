// Copies and fills: operand checks, which touch nothing when they fail, and the data moved.
#include <numeric>

#include "PlatformTest.h"

namespace {

using Copies = PlatformTest;

// Offsets and counts in the linear cases are chosen against this size: 128 + 128 = 256 still fits
// the block, 129 + 128 = 257 is one byte too many.
constexpr std::size_t kSize = 256;

// An operand of a copy under test, and where it points.
enum Place { kDevice, kFreed, kHost, kNull };
// The case table is built before a fixture has any memory, so it names a place and an offset
// instead of a pointer. LinearCopies::At() turns the pair into an address when the copy is made.
struct Operand {
    Place place;
    std::size_t offset;
};

// The kind is a plain int so that the table can also hold values that name no direction, such as 5
// and 7. Copy() casts it just before the call.
struct LinearCase {
    const char* what;
    Operand dst, src;
    std::size_t count;
    int kind;
    cudaError_t expected;
};

// The codes tell the checks apart. A range that is not wholly inside a live device block gives an
// invalid device pointer: 200 + 100 = 300 and 1 + 256 = 257 both pass the end at 256. A device or
// null pointer where host memory is due gives an invalid value. An empty copy accepts null
// pointers, yet its direction is still checked, as the last two rows show.
const LinearCase kLinearCases[] = {
    {"whole block", {kDevice, 0}, {kHost, 0}, kSize, cudaMemcpyHostToDevice, cudaSuccess},
    {"tail", {kDevice, 128}, {kHost, 0}, 128, cudaMemcpyHostToDevice, cudaSuccess},
    {"one byte past the end",
     {kDevice, 129},
     {kHost, 0},
     128,
     cudaMemcpyHostToDevice,
     cudaErrorInvalidDevicePointer},
    {"starts at the end",
     {kDevice, kSize},
     {kHost, 0},
     1,
     cudaMemcpyHostToDevice,
     cudaErrorInvalidDevicePointer},
    {"host as destination",
     {kHost, 0},
     {kHost, 0},
     16,
     cudaMemcpyHostToDevice,
     cudaErrorInvalidDevicePointer},
    {"device as source",
     {kDevice, 0},
     {kDevice, 0},
     16,
     cudaMemcpyHostToDevice,
     cudaErrorInvalidValue},
    {"device as destination",
     {kDevice, 0},
     {kDevice, 0},
     16,
     cudaMemcpyDeviceToHost,
     cudaErrorInvalidValue},
    {"freed source",
     {kHost, 0},
     {kFreed, 0},
     16,
     cudaMemcpyDeviceToHost,
     cudaErrorInvalidDevicePointer},
    {"null host", {kNull, 0}, {kDevice, 0}, 16, cudaMemcpyDeviceToHost, cudaErrorInvalidValue},
    {"source overrun",
     {kDevice, 0},
     {kDevice, 200},
     100,
     cudaMemcpyDeviceToDevice,
     cudaErrorInvalidDevicePointer},
    {"inferred", {kDevice, 0}, {kHost, 0}, kSize, cudaMemcpyDefault, cudaSuccess},
    {"inferred overrun",
     {kHost, 0},
     {kDevice, 1},
     kSize,
     cudaMemcpyDefault,
     cudaErrorInvalidDevicePointer},
    {"host to host with device",
     {kDevice, 0},
     {kHost, 0},
     16,
     cudaMemcpyHostToHost,
     cudaErrorInvalidValue},
    {"bad direction", {kDevice, 0}, {kHost, 0}, 16, 5, cudaErrorInvalidMemcpyDirection},
    {"empty, null pointers", {kNull, 0}, {kNull, 0}, 0, cudaMemcpyHostToDevice, cudaSuccess},
    {"empty, bad direction", {kNull, 0}, {kNull, 0}, 0, 7, cudaErrorInvalidMemcpyDirection},
};

// The bool parameter picks the asynchronous or the plain call, so both go through the same table
// and must give the same codes. device_ is a member and so is constructed before SetUp() runs.
class LinearCopies : public PlatformTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Allocates a block and gives it straight back. cudaFree takes the pointer by value, so freed_
    // keeps an address that was valid once, which is what the kFreed case needs.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(cudaMalloc(&freed_, 64), cudaSuccess);
        ASSERT_EQ(cudaFree(freed_), cudaSuccess);
    }

    // The offset counts only for kDevice and kHost. kNull takes the default branch.
    void* At(Operand o) {
        switch (o.place) {
            case kDevice:
                return device_.get() + o.offset;
            case kFreed:
                return freed_;
            case kHost:
                return host_.data() + o.offset;
            default:
                return nullptr;
        }
    }

    // The asynchronous call names no stream and so goes to the default one. The caller has to
    // synchronize before it looks at the data.
    cudaError_t Copy(const LinearCase& c) {
        const auto kind = static_cast<cudaMemcpyKind>(c.kind);
        return GetParam() ? cudaMemcpyAsync(At(c.dst), At(c.src), c.count, kind)
                          : cudaMemcpy(At(c.dst), At(c.src), c.count, kind);
    }

    DeviceBuffer device_{kSize};
    // Dangling after SetUp(), on purpose. Use it only in cases that expect the copy to be refused.
    void* freed_ = nullptr;
    Bytes host_ = Bytes(kSize, 0x22);
};

// A refused copy returns its code at once, sets the last error and changes neither side.
TEST_P(LinearCopies, AreCheckedBeforeAnythingMoves) {
    // Both sides are refilled for every case because a successful copy changes them. The two fill
    // bytes differ, so a stray copy in either direction would show.
    for (const LinearCase& c : kLinearCases) {
        Upload(device_.get(), Bytes(kSize, 0x11));
        host_.assign(kSize, 0x22);
        EXPECT_EQ(Copy(c), c.expected) << c.what;
        // Reading also clears the error, so the next case starts from success and a failure cannot
        // leak into it.
        EXPECT_EQ(cudaGetLastError(), c.expected) << c.what;
        if (c.expected == cudaSuccess) continue;
        // Waits for queued work first: a copy that was refused but queued all the same would
        // otherwise land after the comparison and go unseen.
        EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess);
        EXPECT_EQ(Download(device_.get(), kSize), Bytes(kSize, 0x11)) << c.what;
        EXPECT_EQ(host_, Bytes(kSize, 0x22)) << c.what;
    }
}

// false runs the table through cudaMemcpy, true through cudaMemcpyAsync.
INSTANTIATE_TEST_SUITE_P(SyncAndAsync, LinearCopies, ::testing::Bool());

// 4 rows of 40 bytes at a pitch of 64 span exactly 3 * 64 + 40 = 232 bytes.
struct PitchedCase {
    const char* what;
    // All in bytes except height, which counts rows. A pitch is the distance between the starts of
    // two rows, so it may equal the width but not be less.
    std::size_t dpitch, spitch, width, height;
    cudaError_t expected;
};

// Against the 232-byte block, a fifth row needs 4 * 64 + 40 = 296 bytes and a wider row 3 * 64 +
// 41 = 233, one too many. A pitch of 2^31 is one above the memPitch of 2147483647. With SIZE_MAX
// rows the footprint no longer fits a size_t, which gives an invalid value and not an invalid
// pointer.
const PitchedCase kPitchedCases[] = {
    {"exact footprint", 64, 40, 40, 4, cudaSuccess},
    {"one row more", 64, 40, 40, 5, cudaErrorInvalidDevicePointer},
    {"one byte wider", 64, 41, 41, 4, cudaErrorInvalidDevicePointer},
    {"destination pitch below width", 32, 40, 40, 4, cudaErrorInvalidPitchValue},
    {"source pitch below width", 64, 39, 40, 4, cudaErrorInvalidPitchValue},
    {"pitch above memPitch", std::size_t{1} << 31, 40, 40, 4, cudaErrorInvalidPitchValue},
    {"footprint wraps", 64, 40, 40, SIZE_MAX, cudaErrorInvalidValue},
    {"no rows", 64, 40, 40, 0, cudaSuccess},
    {"empty rows", 64, 40, 0, 4, cudaSuccess},
};

TEST_F(Copies, PitchedCopiesAreChecked) {
    // Exactly the footprint of the first case, so that a single byte more is already refused.
    DeviceBuffer d(232);
    Bytes host(64 * 8, 0x5A);
    for (const PitchedCase& c : kPitchedCases) {
        for (bool async : {false, true}) {
            const cudaError_t e = async
                                      ? cudaMemcpy2DAsync(d.get(), c.dpitch, host.data(), c.spitch,
                                                          c.width, c.height, cudaMemcpyHostToDevice)
                                      : cudaMemcpy2D(d.get(), c.dpitch, host.data(), c.spitch,
                                                     c.width, c.height, cudaMemcpyHostToDevice);
            EXPECT_EQ(e, c.expected) << c.what << (async ? " (async)" : "");
        }
    }
    // A width of zero makes the copy empty whatever the height, so null pointers and zero pitches
    // pass.
    EXPECT_EQ(cudaMemcpy2D(nullptr, 0, nullptr, 0, 0, 3, cudaMemcpyDeviceToHost), cudaSuccess);
    EXPECT_EQ(cudaDeviceSynchronize(), cudaSuccess);  // the queued copies read host
}

// Rows land at their pitch, and the bytes between rows stay as they were.
TEST_F(Copies, PitchedCopiesMoveRowsOnly) {
    // Each source row is followed by one byte that must not travel, each destination row by three
    // that must not change. The host bytes count from 1, so the rows start at 1, 7 and 13, and the
    // skipped values 6, 12 and 18 may not turn up in the result.
    const std::size_t width = 5, height = 3, dpitch = 8, spitch = 6;
    Bytes host(spitch * height);
    std::iota(host.begin(), host.end(), 1);
    DeviceBuffer d(dpitch * height);
    Upload(d.get(), Bytes(dpitch * height, 0));
    ASSERT_EQ(
        cudaMemcpy2D(d.get(), dpitch, host.data(), spitch, width, height, cudaMemcpyHostToDevice),
        cudaSuccess);
    const Bytes expected = {1,  2, 3, 4, 5,  0,  0,  0,  7,  8, 9, 10,
                            11, 0, 0, 0, 13, 14, 15, 16, 17, 0, 0, 0};
    EXPECT_EQ(Download(d.get(), dpitch * height), expected);
}

// Large copies take the parallel path: every byte arrives, whatever the piece boundaries.
TEST_F(Copies, LargeCopiesArriveWhole) {
    // An odd size, so it cannot be cut into equal pieces of any even length.
    const std::size_t bytes = (std::size_t{9} << 20) + 333;
    Bytes host(bytes);
    // i * 7 alone repeats every 256 bytes. The slow term i / 4093 breaks that: bytes 0 and 256 are
    // both 0, but byte 4096 is 1, so a piece landing in the wrong place is noticed.
    for (std::size_t i = 0; i < bytes; ++i) host[i] = static_cast<unsigned char>(i * 7 + i / 4093);
    DeviceBuffer a(bytes), b(bytes);
    Upload(a.get(), host);
    ASSERT_EQ(cudaMemcpy(b.get(), a.get(), bytes, cudaMemcpyDeviceToDevice), cudaSuccess);
    EXPECT_EQ(Download(b.get(), bytes), host);

    // Three wide rows, copied between different pitches.
    const std::size_t width = (std::size_t{3} << 20) + 11, height = 3;
    // The source rows are packed and the destination leaves one byte between rows. That needs 3 *
    // width + 2 = 9437219 bytes, which still fits the 9437517 of b.
    ASSERT_EQ(
        cudaMemcpy2D(b.get(), width + 1, a.get(), width, width, height, cudaMemcpyDeviceToDevice),
        cudaSuccess);
    const Bytes back = Download(b.get(), bytes);
    for (std::size_t r = 0; r < height; ++r) {
        // Row r starts at r * width in the source but at r * (width + 1) in the destination. The
        // bytes in the gaps are not compared.
        EXPECT_TRUE(std::equal(host.begin() + long(r * width), host.begin() + long((r + 1) * width),
                               back.begin() + long(r * (width + 1))))
            << r;
    }
}

TEST_F(Copies, FillsUseTheLowByteAndAreChecked) {
    for (std::size_t bytes : {std::size_t{100}, std::size_t{3} << 20}) {
        DeviceBuffer d(bytes);
        // The value is an int, but only its low byte is written: 0x1234 fills with 0x34.
        ASSERT_EQ(cudaMemset(d.get(), 0x1234, bytes), cudaSuccess);
        EXPECT_EQ(Download(d.get(), bytes), Bytes(bytes, 0x34));
    }
    DeviceBuffer d(100);
    Bytes host(100);
    // Starts inside the block but ends at 101, one byte past it.
    EXPECT_EQ(cudaMemset(d.get() + 1, 0, 100), cudaErrorInvalidDevicePointer);
    EXPECT_EQ(cudaMemset(host.data(), 0, 100), cudaErrorInvalidDevicePointer);
    EXPECT_EQ(cudaMemsetAsync(d.get() + 100, 0, 1), cudaErrorInvalidDevicePointer);
    EXPECT_EQ(cudaMemset(nullptr, 0, 0), cudaSuccess);
}

}  // namespace
