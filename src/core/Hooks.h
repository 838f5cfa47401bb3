// Four optional callbacks around every entry, empty unless something outside the exported
// interface sets them. An empty hook is skipped.
#pragma once

#include <boost/function.hpp>

using EntryHook = boost::function<void()>;

extern EntryHook hostPreHook;
extern EntryHook hostPostHook;
extern EntryHook devicePreHook;
extern EntryHook devicePostHook;

void InvokeHostPreHook();
void InvokeHostPostHook();
void InvokeDevicePreHook();
void InvokeDevicePostHook();

// Empties the four hooks; run by the orvaShutdown that ends the library's use.
void ResetHooks();
