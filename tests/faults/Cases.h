// The calls that the sweep makes fail: one row each, a name and the problem it builds, so that
// a routine joins the sweep with one line. Sizes are chosen for a device of compute capability
// 1.3, whose block sizes bring them onto the blocked paths of the drivers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Problem.h"

namespace faults {

// The elements of a rows x cols array.
inline std::size_t Count(int rows, int cols) {
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

struct Case {
    std::string name;  // letters, digits and underscores: it names the test
    std::function<Problem()> make;
};

std::vector<Case> LapackCases();
std::vector<Case> BlasCases();

}  // namespace faults
