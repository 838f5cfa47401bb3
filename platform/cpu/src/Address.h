// How device addresses and handles are spelled. A device address is the host address of its
// storage with bit 62 set. No host mapping lies there (on x86-64 the address is not even
// canonical), so code that reads device memory from the host faults at the first access instead
// of working by accident. The platform removes the tag with a mask before it touches the storage.
// Streams, cuBLAS handles and module handles are serial numbers under tags of their own, so a
// handle is never reused and a stale one is always recognised.
#pragma once

#include <cstdint>

namespace orvacpu {

constexpr int kTagShift = 60;
constexpr std::uintptr_t kTagBits = std::uintptr_t{0xF} << kTagShift;
constexpr std::uintptr_t kDeviceTag = std::uintptr_t{1} << 62;
constexpr std::uintptr_t kStreamTag = std::uintptr_t{1} << 61;
constexpr std::uintptr_t kHandleTag = std::uintptr_t{1} << 60;
constexpr std::uintptr_t kModuleTag = std::uintptr_t{1} << 63;

inline std::uintptr_t Bits(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

inline bool IsDeviceAddress(const void* p) { return (Bits(p) & kTagBits) == kDeviceTag; }

// The storage behind a device address; any other address is returned unchanged.
inline std::uintptr_t Untag(const void* p) {
    return IsDeviceAddress(p) ? Bits(p) & ~kDeviceTag : Bits(p);
}

inline void* DeviceAddress(std::uintptr_t storage) {
    return reinterpret_cast<void*>(storage | kDeviceTag);
}

template <class Handle>
Handle EncodeHandle(std::uintptr_t tag, unsigned long long serial) {
    return reinterpret_cast<Handle>(tag | static_cast<std::uintptr_t>(serial));
}

// The serial number under tag, or 0 if handle carries another tag.
inline unsigned long long DecodeHandle(const void* handle, std::uintptr_t tag) {
    return (Bits(handle) & kTagBits) == tag ? Bits(handle) & ~kTagBits : 0;
}

}  // namespace orvacpu
