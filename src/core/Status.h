// The failures that carry a status of their own, and the functions that raise them. Inside the
// library every failure travels as an exception; the entry frame turns it into a status.
#pragma once

#include "orva.h"

namespace orva {

// An argument error (7), a data error (8) or a failed host LAPACK call (10), with the info that
// explains it. It leaves the thread's error flag clear, so partial results reach the caller.
class InfoException {
  public:
    InfoException(int info, orvaStatus status) : info_(info), status_(status) {}
    int info() const { return info_; }
    orvaStatus status() const { return status_; }

  private:
    int info_;
    orvaStatus status_;
};

// An option the library does not implement (status 6).
class FeatNotImplException {};

}  // namespace orva

// Argument k of the routine is bad: pass -k.
[[noreturn]] void ThrowArgumentError(int info);
// A LAPACK-style data error at the positive position info.
[[noreturn]] void ThrowDataError(int info);
// Applied to the info of a host LAPACK call: > 0 a data error, < 0 a runtime error.
void CheckInfo(int info);
[[noreturn]] void ThrowFeatNotImpl();

// A status in the range of orvaStatus.
constexpr bool IsValidStatus(int status) { return status >= 0 && status <= 12; }
