// The versions that the platform reports, as tests set them.
#pragma once

namespace orvacpu {

int CublasVersion();

}  // namespace orvacpu
