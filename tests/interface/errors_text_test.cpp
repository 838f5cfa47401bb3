/*
 * Pins the wording the library gives for a status, alone or explained with an info value, and the
 * way the explained form treats its buffer. The wording can be tested without a GPU, because the
 * helper judges the returned status only where one answers. Texts are compared whole, so a change
 * of wording in the library has to be repeated here.
 */
#include <cuda_runtime.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Gpu.h"

namespace {

// The text is written before the call's end-of-call check, which fails where the runtime does
// not answer (no driver): the status is then that failure's, and only the text is examined.
std::string Explained(orvaStatus status, int info, int bufsize = 512) {
    // The '#' fill makes a missing terminator visible: the result would then run on to all bufsize
    // characters.
    std::string buf(static_cast<std::size_t>(bufsize), '#');
    const orvaStatus result = orvaGetErrorInfoString(status, info, buf.data(), bufsize);
    // The result is already stored, so the library calls made by this probe cannot alter what is
    // judged.
    if (WhyNoGpu().empty()) {
        EXPECT_EQ(result, orvaNoError);
    }
    // Going through c_str() ends the text at the first null; returning buf itself would keep the
    // fill behind it.
    return buf.c_str();
}

TEST(StatusString, NamesEveryStatusAndRefusesOthers) {
    EXPECT_STREQ(orvaGetStatusString(orvaNoError), "No errors");
    EXPECT_STREQ(orvaGetStatusString(orvaNotInitialized), "ORVA is not initialized");
    EXPECT_STREQ(orvaGetStatusString(orvaArgumentError),
                 "Argument error; see orvaGetErrorInfo for error code");
    EXPECT_STREQ(orvaGetStatusString(orvaUnspecifiedError),
                 "Unspecified error; contact the ORVA team");
    EXPECT_STREQ(orvaGetStatusString(static_cast<orvaStatus>(13)), "Invalid orvaStatus");
    EXPECT_STREQ(orvaGetStatusString(static_cast<orvaStatus>(15)), "Invalid orvaStatus");
}

TEST(ErrorInfoString, ExplainsEachStatusWithItsInfo) {
    struct Case {
        orvaStatus status;
        int info;
        std::string text;
    };
    // The sign of the info does not reach the text: -3 names argument 3, and 3 and -3 give the
    // same CUBLAS error. The runtime's part is fetched from cudaGetErrorString, so the expectation
    // follows the installed runtime.
    const Case cases[] = {
        {orvaArgumentError, -3,
         "Argument 3 is invalid (see the Reference Manual for more information)"},
        {orvaDataError, 12,
         "This status can mean one of the following:\n"
         "    ORVA Lapack: Data error at pos 12 (see the Reference Manual for guidance)\n"
         "    ORVA Sparse: A data problem was found; inspect result.flag to discriminate"},
        {orvaBlasError, 3, "CUBLAS error: allocation failure"},
        {orvaBlasError, -3, "CUBLAS error: allocation failure"},
        {orvaBlasError, 0,
         "CUBLAS error: call orvaGetErrorInfo() to determine this error with specificity"},
        {orvaBlasError, 5, "CUBLAS error: unknown"},
        {orvaBlasError, 13, "CUBLAS error: execution failed"},
        {orvaRuntimeError, 2,
         std::string("CUDA Error:  ") + cudaGetErrorString(cudaErrorMemoryAllocation) +
             " (see Programmer's Guide)"},
        {orvaBadStorageFormat, 0,
         "See the ORVA Sparse user guide for the requirements for matrix formats"},
        {orvaNoError, 0, "No errors"},
        {orvaNotInitialized, 9, "ORVA is not initialized"},
        {orvaInsufficientMemory, 0, "Insufficient memory to complete this operation"},
        // The magnitude of the most negative info has no int of its own.
        {orvaArgumentError, INT_MIN,
         "Argument 2147483648 is invalid (see the Reference Manual for more information)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Explained(c.status, c.info), c.text) << c.status << " " << c.info;
    }
}

TEST(ErrorInfoString, CutsToTheBufferAndAlwaysTerminates) {
    // Ten bytes leave room for nine characters, which cuts the text just before the argument's
    // number. A single byte holds only the terminator.
    EXPECT_EQ(Explained(orvaArgumentError, -3, 10), "Argument ");
    EXPECT_EQ(Explained(orvaArgumentError, -3, 1), "");
}

TEST(ErrorInfoString, RefusesBadArgumentsInOrderAndLeavesTheBuffer) {
    char buf[8] = "keep";
    struct Case {
        orvaStatus status;
        char* buf;
        int bufsize;
        int info;
    };
    // Each row also breaks the rules tested by the rows after it, so the expected info proves the
    // order: status first, then buffer, then size. The info argument is always 0 here, and no row
    // expects -2.
    const Case cases[] = {
        {static_cast<orvaStatus>(13), nullptr, 0, -1},
        {orvaNoError, nullptr, 0, -3},
        {orvaNoError, buf, 0, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvaGetErrorInfoString(c.status, 0, c.buf, c.bufsize), orvaArgumentError);
        EXPECT_EQ(orvaGetErrorInfo(), c.info);
        EXPECT_EQ(orvaGetLastStatus(), orvaArgumentError);
    }
    // Only the last row passes this buffer, so this shows that a size of 0 writes nothing.
    EXPECT_STREQ(buf, "keep");
}

}  // namespace
