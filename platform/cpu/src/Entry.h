// The prologue shared by every runtime and cuBLAS entry point.
#pragma once

#include <orva_cpu.h>

namespace orvacpu {

// What a call addresses: a device, and a stream of it (0: the default stream).
struct Where {
    int device;
    unsigned long long stream;
};

// Appends the call to the record, if recording; kernel is the launched kernel's name.
void Record(const char* name, Where where, const char* kernel = nullptr);

// Counts a call of the kind and returns the code of a fault due on it now, or 0.
int DueFault(orvaCpuCallKind kind);

// Records the call, counts it under its kind (orvaCpuCallKinds: a call of no kind) and returns
// the code of a fault due now, or 0. Entry points call it before any check of their arguments.
inline int Enter(const char* name, orvaCpuCallKind kind, Where where,
                 const char* kernel = nullptr) {
    Record(name, where, kernel);
    return kind == orvaCpuCallKinds ? 0 : DueFault(kind);
}

}  // namespace orvacpu
