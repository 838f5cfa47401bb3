// The record of calls, for tests that check which calls were made, in what order and on which
// stream.
#include <atomic>
#include <mutex>
#include <vector>

#include "Entry.h"
#include "Export.h"

namespace orvacpu {
namespace {

std::atomic<bool> recording{false};

struct CallLog {
    std::mutex mutex;
    std::vector<orvaCpuCall> calls;
};

// Never destroyed, so calls made while the process exits find it intact.
CallLog& Log() {
    static CallLog* log = new CallLog;
    return *log;
}

}  // namespace

void Record(const char* name, Where where, const char* kernel) {
    if (!recording.load(std::memory_order_acquire)) return;
    CallLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.calls.push_back({name, where.device, where.stream, kernel});
}

}  // namespace orvacpu

using namespace orvacpu;

extern "C" {

ORVA_CPU_EXPORT void orvaCpuLogStart(void) {
    CallLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.calls.clear();
    recording.store(true, std::memory_order_release);
}

ORVA_CPU_EXPORT void orvaCpuLogStop(void) { recording.store(false, std::memory_order_release); }

ORVA_CPU_EXPORT size_t orvaCpuLogSize(void) {
    CallLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.calls.size();
}

ORVA_CPU_EXPORT orvaCpuCall orvaCpuLogEntry(size_t i) {
    CallLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    return i < log.calls.size() ? log.calls[i] : orvaCpuCall{nullptr, -1, 0, nullptr};
}

}  // extern "C"
