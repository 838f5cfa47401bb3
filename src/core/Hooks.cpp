/*
 * Runs the four global callbacks through one shared emptiness test, because calling an empty
 * boost::function throws, and clears all four together.
 */
#include "core/Hooks.h"

namespace {

void Invoke(const EntryHook& hook) {
    if (hook) hook();
}

}  // namespace

void InvokeHostPreHook() { Invoke(hostPreHook); }
void InvokeHostPostHook() { Invoke(hostPostHook); }
void InvokeDevicePreHook() { Invoke(devicePreHook); }
void InvokeDevicePostHook() { Invoke(devicePostHook); }

void ResetHooks() {
    hostPreHook.clear();
    hostPostHook.clear();
    devicePreHook.clear();
    devicePostHook.clear();
}
