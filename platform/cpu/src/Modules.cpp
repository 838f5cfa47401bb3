/*
 * Keeps the registry of modules and the kernels they register. Each module gets a serial number,
 * wrapped as its handle, and a kernel is held twice: in its module's list, which serves lookups by
 * name and by index, and in a map by body, which serves the lookup of a launched function.
 * Registering and unregistering must change both together, so every entry point holds the one
 * mutex throughout.
 */
#include "Modules.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Address.h"

namespace orvacpu {
namespace {

struct Kernel {
    const void* body;
    const char* name;
};

struct Module {
    const char* name;
    std::vector<Kernel> kernels;
};

// One module's registration of a kernel.
struct Registration {
    unsigned long long module;
    const char* name;
};

struct ModuleTable {
    std::mutex mutex;
    unsigned long long lastSerial = 0;
    std::map<unsigned long long, Module> live;  // by serial number, which is registration order
    std::unordered_map<const void*, std::vector<Registration>> kernels;  // live ones, by body
    std::vector<const char*> unregistered;
    std::set<std::string> names;  // every name given; a set's strings never move

    // Copies the name, so the caller's string need not outlive the call. Null is kept as an empty
    // string.
    const char* Keep(const char* name) { return names.insert(name ? name : "").first->c_str(); }
};

// Never destroyed, and created on first use: modules register from static initialisers and
// unregister from exit handlers, in any order relative to the platform's other objects.
ModuleTable& Table() {
    static ModuleTable* table = new ModuleTable;
    return *table;
}

// Drops one registration of the body by this module. The caller holds the mutex and the
// registration must exist, as neither search is checked. The map entry goes with its last
// registration, so a body found in the map always has a front element.
void Forget(ModuleTable& table, unsigned long long serial, const void* body) {
    const auto it = table.kernels.find(body);
    std::vector<Registration>& held = it->second;
    held.erase(std::find_if(held.begin(), held.end(),
                            [serial](const Registration& r) { return r.module == serial; }));
    if (held.empty()) table.kernels.erase(it);
}

}  // namespace

void** RegisterModule(const char* name) {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Serials only grow and are never reused, so a handle kept after its module is gone finds
    // nothing rather than a newer module.
    const unsigned long long serial = ++table.lastSerial;
    table.live[serial] = {table.Keep(name), {}};
    return EncodeHandle<void**>(kModuleTag, serial);
}

void RegisterKernel(void** module, const void* body, const char* name) {
    const unsigned long long serial = DecodeHandle(module, kModuleTag);
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.live.find(serial);
    if (it == table.live.end()) return;
    const char* kept = table.Keep(name);
    it->second.kernels.push_back({body, kept});
    table.kernels[body].push_back({serial, kept});
}

void UnregisterModule(void** module) {
    const unsigned long long serial = DecodeHandle(module, kModuleTag);
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.live.find(serial);
    if (it == table.live.end()) return;
    // A body registered twice by the module is listed twice and held twice, so each pass removes
    // exactly one.
    for (const Kernel& kernel : it->second.kernels) Forget(table, serial, kernel.body);
    // The name outlives the module because the table's set owns it.
    table.unregistered.push_back(it->second.name);
    table.live.erase(it);
}

const char* KernelName(const void* body) {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.kernels.find(body);
    // Several live modules may register the same body; the earliest registration still held gives
    // the name. Null means that no live module has it.
    return it == table.kernels.end() ? nullptr : it->second.front().name;
}

// When a name is registered more than once, the oldest live module wins, and within it the first
// kernel.
const void* FindKernel(const char* name) {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const auto& module : table.live) {
        for (const Kernel& kernel : module.second.kernels) {
            if (name != nullptr && std::strcmp(kernel.name, name) == 0) return kernel.body;
        }
    }
    return nullptr;
}

const char* RegisteredKernel(std::size_t i) {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const auto& module : table.live) {
        const std::vector<Kernel>& kernels = module.second.kernels;
        if (i < kernels.size()) return kernels[i].name;
        // The index runs on across modules in registration order: with modules of 2 and 3 kernels,
        // index 3 skips the first, becomes 1 and names the second kernel of the other.
        i -= kernels.size();
    }
    return nullptr;
}

std::size_t ModuleCount() {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.live.size();
}

orvaCpuModule ModuleEntry(std::size_t i) {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (i >= table.live.size()) return {nullptr, 0};
    // Serials may have gaps after an unregistration, so the index counts live modules instead; the
    // check above keeps the step inside the map.
    const Module& module = std::next(table.live.begin(), static_cast<long>(i))->second;
    return {module.name, static_cast<int>(module.kernels.size())};
}

std::size_t UnregisteredCount() {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.unregistered.size();
}

// Index 0 is the module that was unregistered first; past the end the result is null.
const char* UnregisteredName(std::size_t i) {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return i < table.unregistered.size() ? table.unregistered[i] : nullptr;
}

}  // namespace orvacpu
