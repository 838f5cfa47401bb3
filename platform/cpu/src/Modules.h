// The registered kernel modules and their kernels.
#pragma once

#include <orva_cpu.h>

#include <cstddef>

namespace orvacpu {

// A new live module named name (copied), after all others in registration order; its handle.
void** RegisterModule(const char* name);

// Records body, named name (copied), as a kernel of a live module; nothing for an unknown handle.
void RegisterKernel(void** module, const void* body, const char* name);

// Forgets a live module and its kernels and appends its name to the unregistered ones; nothing
// for an unknown handle.
void UnregisterModule(void** module);

// The name under which a live module registers body, or null if none does. A body registered in
// several modules stays launchable while any of them is live. Names live as long as the process.
const char* KernelName(const void* body);

// The body of a live kernel registered under name, or null; the name of live registration i,
// module by module in registration order, or null.
const void* FindKernel(const char* name);
const char* RegisteredKernel(std::size_t i);

std::size_t ModuleCount();
orvaCpuModule ModuleEntry(std::size_t i);
std::size_t UnregisteredCount();
const char* UnregisteredName(std::size_t i);

}  // namespace orvacpu
