// The products with a square operand on the side that the option side names (trmm, symm, hemm):
// their reference product, and a probe of whether the recursive form divided the operand.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LibraryTest.h"
#include "Reference.h"

namespace testing_support {

// Whether a reference that checks every every-th of count columns or rows checks this one: the
// first, every every-th after it, and the last.
inline bool Sampled(int index, int count, int every) {
    return index % every == 0 || index == count - 1;
}

// S X (left) or X S as a dense m x n matrix, S dense and square of the given order, X the
// caller's m x n matrix with leading dimension ldx. Only the sampled columns (left) or rows
// (right) are computed; the others are zero. The sums run down the columns of S or X.
template <class T>
std::vector<Wide> SideProduct(bool left, const std::vector<Wide>& s, int order,
                              const std::vector<T>& x, int ldx, int m, int n, int every = 1) {
    const auto indices = [every](int count, bool sampled) {
        std::vector<int> kept;
        for (int index = 0; index < count; ++index)
            if (!sampled || Sampled(index, count, every)) kept.push_back(index);
        return kept;
    };
    const std::vector<int> rows = indices(m, !left), columns = indices(n, left);
    std::vector<Wide> product(static_cast<std::size_t>(m) * n, 0);
    for (const int j : columns)
        for (int l = 0; l < order; ++l) {
            const Wide factor = left ? Widen(At(x, l, j, ldx)) : At(s, l, j, order);
            for (const int i : rows)
                At(product, i, j, m) +=
                    (left ? At(s, i, l, order) : Widen(At(x, i, l, ldx))) * factor;
        }
    return product;
}

// Random(n, seed), drawn once per element type, size and seed: the large operands of the
// recursive forms recur across cases and forms, and drawing them would dominate the time.
template <class T>
const std::vector<T>& RandomOnce(std::size_t n, unsigned seed) {
    static std::map<std::pair<std::size_t, unsigned>, std::vector<T>> drawn;
    auto found = drawn.find({n, seed});
    if (found == drawn.end()) found = drawn.emplace(std::pair{n, seed}, Random<T>(n, seed)).first;
    return found->second;
}

}  // namespace testing_support
