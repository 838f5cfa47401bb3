// The adapter's state: the library as loaded with it, the program's xerbla_, and the tallies.
// The library is initialised when the adapter loads. At exit the adapter reports the tallies and
// fails the process when no call reached the library, since a program that ran on the host
// alone has tested nothing of ours. Everything here is trivially destructible, so that the
// report, which runs as the adapter unloads, finds it intact.
#include "Adapter.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace adapter {
namespace {

using Xerbla = void(const char* name, const int* info, std::size_t nameLength);

constexpr int kCapacity = 64;  // more than the routines and precisions that the adapter defines
Tally tallies[kCapacity];
std::atomic<int> registered{0};
void* library = nullptr;
Xerbla* xerbla = nullptr;

[[noreturn]] void Fail(const char* message, const char* detail) {
    std::fprintf(stderr, "orva adapter: %s%s\n", message, detail);
    std::abort();
}

__attribute__((constructor)) void Load() {
    Dl_info where{};
    if (dladdr(reinterpret_cast<void*>(&orvaInitialize), &where) == 0 || where.dli_fname == nullptr)
        Fail("cannot tell which file holds the library", "");
    library = dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) Fail("cannot reach the loaded library ", where.dli_fname);
    std::fprintf(stderr, "orva adapter: library %s\n", where.dli_fname);
    xerbla = reinterpret_cast<Xerbla*>(dlsym(RTLD_DEFAULT, "xerbla_"));
    const orvaStatus status = orvaInitialize();
    if (status != orvaNoError) Fail("orvaInitialize failed: ", orvaGetStatusString(status));
}

__attribute__((destructor)) void Unload() {
    long reached = 0;
    const int count = std::min(registered.load(), kCapacity);
    for (int i = 0; i < count; ++i) {
        const Tally& tally = tallies[i];
        reached += tally.library;
        std::fprintf(stderr,
                     "orva adapter: %s %8ld calls in the library (%ld argument errors, %ld data "
                     "errors), %ld on the host\n",
                     tally.name, tally.library.load(), tally.argumentErrors.load(),
                     tally.dataErrors.load(), tally.host.load());
    }
    orvaShutdown();
    if (reached == 0) {
        std::fprintf(stderr, "orva adapter: no call reached the library\n");
        _exit(EXIT_FAILURE);
    }
}

}  // namespace

thread_local int LibraryScope::depth_ = 0;

Names::Names(const char* precision, const char* routine) {
    std::snprintf(reference, sizeof reference, "%s%-5s", precision, routine);
    for (char& c : reference) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::snprintf(entry, sizeof entry, "orva%s%s", precision, routine);
    std::snprintf(symbol, sizeof symbol, "%c%s_",
                  std::tolower(static_cast<unsigned char>(precision[0])), routine);
}

Tally& Register(const char* name) {
    const int i = registered.fetch_add(1);
    if (i >= kCapacity) Fail("too many routines for the tallies at ", name);
    tallies[i].name = name;
    return tallies[i];
}

void* LibraryEntry(const char* entry) {
    void* found = dlsym(library, entry);
    if (found == nullptr)
        std::fprintf(stderr, "orva adapter: the library has no %s; its calls go to the host\n",
                     entry);
    return found;
}

void* HostDefinition(const char* symbol) { return dlsym(RTLD_NEXT, symbol); }

int Finish(const Names& names, orvaStatus status, Tally& tally) {
    if (status == orvaNoError) return 0;
    const int info = orvaGetErrorInfo();
    if (status == orvaArgumentError && xerbla != nullptr) {
        tally.argumentErrors.fetch_add(1, std::memory_order_relaxed);
        const int position = -info;
        xerbla(names.reference, &position, 6);
        return info;
    }
    if (status == orvaDataError && info > 0) {
        tally.dataErrors.fetch_add(1, std::memory_order_relaxed);
        return info;
    }
    std::fprintf(stderr, "orva adapter: %s returned status %d (%s), error info %d%s\n", names.entry,
                 status, orvaGetStatusString(status), info,
                 status == orvaArgumentError ? ", and the program has no xerbla_" : "");
    std::abort();
}

void NoHostDefinition(const Names& names) {
    Fail("nothing after the adapter defines ", names.symbol);
}

}  // namespace adapter
