/*
 * Reads the process's memory figures from Linux's /proc afresh at each call, and restarts the
 * recorded peak.
 */
#include <fstream>
#include <string>

#include "Problems.h"

namespace bench {
namespace {

// A field of /proc/self/status in kB, as bytes.
long StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The name includes the colon, so the number parsed starts right after it; stol skips the
        // blanks and stops before the unit.
        if (line.compare(0, name.size(), name) == 0)
            return std::stol(line.substr(name.size())) * 1024;
    }
    // A missing file or field reads as 0.
    return 0;
}

}  // namespace

long ResidentBytes() { return StatusField("VmRSS:"); }
long PeakResidentBytes() { return StatusField("VmHWM:"); }
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
