// Checking mode: fresh memory holds all-ones bytes, a NaN in float and double, so that a read of
// memory nothing wrote shows in the results.
#pragma once

namespace orvacpu {

bool Checking();

}  // namespace orvacpu
