/*
 * Builds the arrays of a call with repeatable contents, saves and restores them, and compares two
 * states of an array. The builders pass through Add, which keeps the array in the problem and
 * returns the address that the call will use. Save copies the values out, and Load writes them
 * back into the same storage before a run. The comparisons work on saved values alone, first by
 * bits and then, for floating-point arrays, within a bound.
 */
#include "Problem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace faults {

namespace {

// The parts of a real or complex array as floats; none for an index array.
struct Parts {
    const float* data = nullptr;
    std::size_t count = 0;
};

// A complex array is seen as twice as many floats, real and imaginary parts in turn, so one loop
// compares both types. The pointer is borrowed from values.
Parts PartsOf(const Values& values) {
    if (const auto* real = std::get_if<std::vector<float>>(&values))
        return {real->data(), real->size()};
    if (const auto* complex = std::get_if<std::vector<orvaComplexFloat>>(&values))
        return {&complex->data()->real, 2 * complex->size()};
    return {};
}

std::size_t ByteCount(const Values& values) {
    return std::visit([](const auto& v) { return v.size() * sizeof(v[0]); }, values);
}

const void* Bytes(const Values& values) {
    return std::visit([](const auto& v) -> const void* { return v.data(); }, values);
}

// Differences of a few thousand rounding units of the largest element pass as rounding; a
// missing or repeated update of a block is of the order of the elements themselves.
constexpr double kRoundingUnits = 4096;

}  // namespace

template <class T>
T* Problem::Add(const char* name, std::vector<T> values) {
    arrays_.push_back({name, std::move(values)});
    return std::get<std::vector<T>>(arrays_.back().values).data();
}

float* Problem::Real(const char* name, std::size_t count) {
    // The seed is the array's position, 1 for the first, so every build of a problem gives the
    // same values while its arrays differ from one another.
    std::mt19937 engine(static_cast<unsigned>(arrays_.size() + 1));
    std::uniform_real_distribution<float> value(-1, 1);
    std::vector<float> values(count);
    for (float& x : values) x = value(engine);
    return Add(name, std::move(values));
}

orvaComplexFloat* Problem::Complex(const char* name, std::size_t count) {
    std::mt19937 engine(static_cast<unsigned>(arrays_.size() + 1));
    std::uniform_real_distribution<float> value(-1, 1);
    std::vector<orvaComplexFloat> values(count);
    for (orvaComplexFloat& z : values) {
        z.real = value(engine);
        z.imag = value(engine);
    }
    return Add(name, std::move(values));
}

int* Problem::Index(const char* name, std::size_t count) {
    std::vector<int> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = -1 - static_cast<int>(i);
    return Add(name, std::move(values));
}

Contents Problem::Save() const {
    Contents contents;
    for (const Array& array : arrays_) contents.push_back(array.values);
    return contents;
}

// Copies into the arrays' own storage, whose addresses the call holds.
void Problem::Load(const Contents& contents) {
    // contents must come from Save on a problem with the same arrays: std::get throws on another
    // type, but lengths are not compared.
    for (std::size_t i = 0; i < arrays_.size(); ++i) {
        std::visit(
            [&](auto& target) {
                const auto& source = std::get<std::decay_t<decltype(target)>>(contents[i]);
                std::copy(source.begin(), source.end(), target.begin());
            },
            arrays_[i].values);
    }
}

bool Identical(const Values& a, const Values& b) {
    // The sizes are compared first, so one byte count serves both arrays. Comparing bits tells -0
    // from 0 and lets equal NaNs match.
    return a.index() == b.index() && ByteCount(a) == ByteCount(b) &&
           std::memcmp(Bytes(a), Bytes(b), ByteCount(a)) == 0;
}

bool SameUpToRounding(const Values& got, const Values& want) {
    if (Identical(got, want)) return true;
    const Parts g = PartsOf(got), w = PartsOf(want);
    if (got.index() != want.index() || g.data == nullptr || g.count != w.count) return false;
    // Starting at 1 keeps the bound from shrinking with small results: it is at least 4096 *
    // 2^-23, about 0.00049, and about 0.049 for a largest element of 100.
    double scale = 1;
    for (std::size_t i = 0; i < w.count; ++i) scale = std::max(scale, std::fabs(double{w.data[i]}));
    const double bound = kRoundingUnits * std::numeric_limits<float>::epsilon() * scale;
    for (std::size_t i = 0; i < g.count; ++i) {
        const double difference = std::fabs(double{g.data[i]} - double{w.data[i]});
        // Written as a negation because a comparison with NaN is false, so a NaN difference is
        // rejected.
        if (!(difference <= bound)) return false;
    }
    return true;
}

}  // namespace faults
