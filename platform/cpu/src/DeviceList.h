// The text that describes the devices: ORVA_CPU_DEVICES and orvaCpuConfigure.
#pragma once

#include <vector>

namespace orvacpu {

struct Capability {
    int major;
    int minor;
};

constexpr int kMaxDevices = 32;

// Parses a comma list of compute capabilities "major.minor", each part of one to four digits,
// spaces allowed around an entry; at most kMaxDevices entries. Null, empty or blank text means
// one device of 8.0. Returns false for anything else, leaving devices unchanged.
bool ParseDeviceList(const char* text, std::vector<Capability>* devices);

}  // namespace orvacpu
