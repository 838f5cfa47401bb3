// The data of one benchmark: random matrices in host memory, and a fresh copy of an input for
// each run, since the routines overwrite their inputs.
#pragma once

#include <random>
#include <vector>

namespace bench {

inline std::vector<float> RandomMatrix(std::size_t elements, unsigned seed = 1) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> value(-1, 1);
    std::vector<float> a(elements);
    for (float& x : a) x = value(engine);
    return a;
}

// The host's resident memory and its peak since the last reset, in bytes (Linux).
long ResidentBytes();
long PeakResidentBytes();
void ResetPeakResident();

}  // namespace bench
