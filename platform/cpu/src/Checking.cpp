/*
 * Holds the process-wide checking switch, whose initial value a build may set through the macro.
 */
#include "Checking.h"

#include <atomic>

#include "Export.h"

#ifndef ORVA_CPU_CHECKING_DEFAULT
#define ORVA_CPU_CHECKING_DEFAULT 0
#endif

namespace orvacpu {
namespace {

std::atomic<bool> checking{ORVA_CPU_CHECKING_DEFAULT != 0};

}  // namespace

// Relaxed order is enough, since the flag publishes no other data.
bool Checking() { return checking.load(std::memory_order_relaxed); }

}  // namespace orvacpu

extern "C" {

ORVA_CPU_EXPORT void orvaCpuSetChecking(int on) { orvacpu::checking = on != 0; }
ORVA_CPU_EXPORT int orvaCpuChecking(void) { return orvacpu::Checking() ? 1 : 0; }

}  // extern "C"
