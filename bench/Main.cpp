// Every benchmark runs with the library initialised on the main thread.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "orva.h"

int main(int argc, char** argv) {
    const orvaStatus status = orvaInitialize();
    if (status != orvaNoError) {
        std::fprintf(stderr, "orvaInitialize: %s\n", orvaGetStatusString(status));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    orvaShutdown();
    return 0;
}
