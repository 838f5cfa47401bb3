// Statuses and their error info as text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/EntryFrame.h"
#include "core/Status.h"

namespace {

// Indexed by the status value, so the order must match orvaStatus and a new status needs its text
// at the same position.
const char* const kStatusMessages[] = {
    "No errors",
    "ORVA is not initialized",
    "No hardware is present to run ORVA",
    "CUDA runtime or driver is not supported",
    "Hardware does not have the required compute capability for this problem",
    "Insufficient memory to complete this operation",
    "A required feature is not yet implemented",
    "Argument error; see orvaGetErrorInfo for error code",
    "Data error; see orvaGetErrorInfo for error code",
    "Blas error; see orvaGetErrorInfo for error code",
    "Runtime error; see orvaGetErrorInfo for error code",
    "Invalid storage format; this operation cannot continue",
    "Unspecified error; contact the ORVA team",
};

const char* CublasStatusText(long long status) {
    switch (status) {
        // Zero is no failure code; it means that the caller passed no error info, and the text
        // says where to get it.
        case 0:
            return "call orvaGetErrorInfo() to determine this error with specificity";
        case 1:
            return "not initialized";
        case 3:
            return "allocation failure";
        case 7:
            return "Invalid argument value";
        case 8:
            return "architecture mismatch";
        case 11:
            return "mapping error";
        case 13:
            return "execution failed";
        case 14:
            return "internal error";
        default:
            return "unknown";
    }
}

// Formats the explanation of status with |info| into buf; returns nothing that the caller uses.
void Explain(orvaStatus status, long long magnitude, char* buf, std::size_t n) {
    // The statuses with a case of their own get a fuller text, built from the magnitude where it
    // tells something. The default indexes the message table directly, so the status must have
    // been validated before this call.
    switch (status) {
        case orvaArgumentError:
            // The sign is already gone: an info of -3 reads "Argument 3 is invalid".
            std::snprintf(buf, n,
                          "Argument %lld is invalid (see the Reference Manual for more "
                          "information)",
                          magnitude);
            break;
        case orvaDataError:
            std::snprintf(buf, n,
                          "This status can mean one of the following:\n"
                          "    ORVA Lapack: Data error at pos %lld (see the Reference Manual for "
                          "guidance)\n"
                          "    ORVA Sparse: A data problem was found; inspect result.flag to "
                          "discriminate",
                          magnitude);
            break;
        case orvaBlasError:
            // An info of 13 gives "CUBLAS error: execution failed".
            std::snprintf(buf, n, "CUBLAS error: %s", CublasStatusText(magnitude));
            break;
        case orvaRuntimeError: {
            // A magnitude beyond int names no CUDA error; the runtime's text for it says so.
            const int code = magnitude > 0x7fffffff ? -1 : static_cast<int>(magnitude);
            std::snprintf(buf, n, "CUDA Error:  %s (see Programmer's Guide)",
                          cudaGetErrorString(static_cast<cudaError_t>(code)));
            // The management frame checks the runtime's last error after the body, and an error
            // still pending would be raised there as a failure of this call.
            cudaGetLastError();
            break;
        }
        case orvaBadStorageFormat:
            std::snprintf(buf, n,
                          "See the ORVA Sparse user guide for the requirements for matrix "
                          "formats");
            break;
        default:
            std::snprintf(buf, n, "%s", kStatusMessages[status]);
    }
}

}  // namespace

extern "C" {

// Runs without a frame, so asking for a text changes neither the last status nor the error info.
// The string is static and must not be freed.
ORVA_API const char* orvaGetStatusString(orvaStatus status) {
    return IsValidStatus(status) ? kStatusMessages[status] : "Invalid orvaStatus";
}

ORVA_API orvaStatus orvaGetErrorInfoString(orvaStatus status, int info, char* buf, int bufsize) {
    // The frame resets the thread's error info to 0 before the body runs, so the info to explain
    // has to come in as an argument. A caller reads it with orvaGetErrorInfo first.
    return RunManagementCall([&] {
        if (!IsValidStatus(status)) ThrowArgumentError(-1);
        if (!buf) ThrowArgumentError(-3);
        if (bufsize < 1) ThrowArgumentError(-4);
        const auto n = static_cast<std::size_t>(bufsize);
        std::memset(buf, 0, n);
        // Widened before the sign is dropped, because the magnitude of the smallest int,
        // 2147483648, does not fit an int. Text longer than n - 1 characters is cut off by
        // snprintf.
        Explain(status, std::llabs(static_cast<long long>(info)), buf, n);
        buf[n - 1] = 0;
    });
}

}  // extern "C"
