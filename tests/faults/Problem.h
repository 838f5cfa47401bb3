// One host-form call with the arrays its caller hands over. The sweep saves what the arrays hold,
// puts it back before every run and asks what a run left in each array: its input, the result
// of the run without faults, or something else.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "orva.h"

namespace faults {

using Values = std::variant<std::vector<float>, std::vector<orvaComplexFloat>, std::vector<int>>;

// What every array of a problem holds at one moment, in the order the arrays were made.
using Contents = std::vector<Values>;

class Problem {
  public:
    Problem() = default;
    Problem(Problem&&) = default;
    Problem& operator=(Problem&&) = default;
    // The call holds the addresses of the arrays: a copy would call on the original's.
    Problem(const Problem&) = delete;
    Problem& operator=(const Problem&) = delete;

    // Arrays of count elements, each with its own values in [-1, 1) (both parts of a complex
    // one), and an index array of negative values, which no routine writes. Their addresses
    // stay valid as long as the problem lives.
    float* Real(const char* name, std::size_t count);
    orvaComplexFloat* Complex(const char* name, std::size_t count);
    int* Index(const char* name, std::size_t count);

    // The call on the arrays.
    void SetCall(std::function<orvaStatus()> call) { call_ = std::move(call); }
    orvaStatus Run() const { return call_(); }

    Contents Save() const;
    void Load(const Contents& contents);
    const std::string& Name(std::size_t i) const { return arrays_[i].name; }

  private:
    struct Array {
        std::string name;
        Values values;
    };
    template <class T>
    T* Add(const char* name, std::vector<T> values);

    std::deque<Array> arrays_;
    std::function<orvaStatus()> call_;
};

// Whether a holds exactly the bits of b.
bool Identical(const Values& a, const Values& b);

// Whether got is want up to rounding: bit for bit, or every part within a small multiple of the
// precision of the largest magnitude in want. NaN and a different index are never rounding.
bool SameUpToRounding(const Values& got, const Values& want);

}  // namespace faults
