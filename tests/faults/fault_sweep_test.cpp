// The fault sweep. Each host-form call of the tables is made to fail at every call of one kind
// that it makes of the platform (each allocation, copy, stream call, launch or cuBLAS call in
// turn), counted in a run without faults. An allocation fails once, which the attempt made once
// more after idle buffers were freed recovers from, and then twice in a row, so that the failure
// stands. Under each fault:
//  - the call returns status 0 with the result of the run without faults, bit for bit, since a
//    call that recovers from its fault (an allocation tried again once idle buffers were freed)
//    makes the same steps; or status 5, 9 or 10 with each caller array holding its input or its
//    right result, never anything else, as the interface promises: a failure in copying the
//    results back can come after some outputs have been written (a finding tells an array that
//    holds its result from one that holds garbage);
//  - the next call, with no fault, returns 0 and the right result;
//  - once the cached buffers are freed no device memory, page-locked memory or stream is held,
//    nor more cuBLAS handles than the thread had, and after shutdown no handle at all.
// Every trial starts from a fresh initialisation, as the counting run did, so that the k-th call
// is the same call in both; fresh memory holds NaN, so that a step left out shows.
//
// The pair sweep makes a launch and an allocation fail in one call of each LAPACK host form, in
// a session where the call has run once, so that its pools are warm, and small factorisations of
// both single-precision types have left idle blocks for a failed allocation to free. The launch
// fails with an error that leaves the device usable, and the allocation once, so that it is
// recovered from: the recovery must not hide the launch's failure. Each of the first
// kPairedLaunches launches is paired with every allocation of the call, a dozen at most with
// warm pools, which bounds the cost.
// The call returns status 0 with the result of the warm run without faults, bit for bit, or a
// failure with every array holding its input; it leaves nothing held after shutdown, and the
// next call succeeds.
#include <gtest/gtest.h>

#include <cuda_runtime.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Cases.h"
#include "orva_cpu.h"

namespace faults {

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

namespace {

const char* KindName(orvaCpuCallKind kind) {
    static const char* const names[] = {"allocation", "copy", "stream", "launch", "cublas"};
    return names[kind];
}

// The trial under way, written to the error stream if the process dies in it, so that a crash
// names its call and fault. The handler does only what a signal handler may.
char trialUnderWay[160];

void TellTrialAndDie(int signal) {
    const ssize_t written = write(STDERR_FILENO, trialUnderWay, std::strlen(trialUnderWay));
    static_cast<void>(written);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void TellTrialsOnCrash() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(signal, TellTrialAndDie);
}

void NoteTrial(const std::string& name, const std::string& fault, long k) {
    std::snprintf(trialUnderWay, sizeof trialUnderWay, "\nthe process died in %s, %s %ld\n",
                  name.c_str(), fault.c_str(), k);
}

// What the platform holds on the library's behalf.
struct Held {
    std::size_t deviceBytes = 0, hostBytes = 0;
    int streams = 0, handles = 0;
};

Held HeldNow() {
    return {orvaCpuDeviceBytesInUse(0), orvaCpuHostBytesInUse(), orvaCpuLiveStreams(),
            orvaCpuLiveHandles()};
}

using Findings = std::vector<std::string>;

// What the platform holds beyond what `allowed` holds.
void CheckHeld(const char* when, const Held& allowed, Findings& findings) {
    const Held now = HeldNow();
    std::ostringstream out;
    if (now.deviceBytes > allowed.deviceBytes)
        out << " " << now.deviceBytes - allowed.deviceBytes << " bytes of device memory;";
    if (now.hostBytes > allowed.hostBytes)
        out << " " << now.hostBytes - allowed.hostBytes << " bytes of page-locked memory;";
    if (now.streams > allowed.streams) out << " " << now.streams - allowed.streams << " streams;";
    if (now.handles > allowed.handles)
        out << " " << now.handles - allowed.handles << " cuBLAS handles;";
    if (!out.str().empty()) findings.push_back(std::string("held ") + when + ":" + out.str());
}

// The run without faults, from a fresh initialisation: its status, the arrays it leaves and the
// calls of each kind that it makes.
struct CleanRun {
    orvaStatus status = orvaNoError;
    Contents result;
    long calls[orvaCpuCallKinds] = {};
    Held session;  // held after the call and orvaFreeBuffers, before shutdown
};

CleanRun RunWithoutFaults(Problem& problem, const Contents& input) {
    CleanRun run;
    problem.Load(input);
    if (orvaInitialize() != orvaNoError) return {orvaNotInitialized, {}, {}, {}};
    long before[orvaCpuCallKinds];
    for (int kind = 0; kind < orvaCpuCallKinds; ++kind)
        before[kind] = orvaCpuCallCount(static_cast<orvaCpuCallKind>(kind));
    run.status = problem.Run();
    for (int kind = 0; kind < orvaCpuCallKinds; ++kind)
        run.calls[kind] = orvaCpuCallCount(static_cast<orvaCpuCallKind>(kind)) - before[kind];
    run.result = problem.Save();
    orvaFreeBuffers();
    run.session = HeldNow();
    orvaShutdown();
    return run;
}

// What a call under a fault left: the very result with status 0, else each array its input or
// its result.
void CheckOutcome(orvaStatus status, const Problem& problem, const Contents& input,
                  const Contents& result, Findings& findings) {
    const Contents now = problem.Save();
    const std::string after = " after status " + std::to_string(status);
    if (status != orvaNoError && status != orvaInsufficientMemory && status != orvaBlasError &&
        status != orvaRuntimeError)
        findings.push_back("status " + std::to_string(status) +
                           ", where a failing platform call gives 5, 9 or 10");
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool isInput = Identical(now[i], input[i]);
        const bool isResult = SameUpToRounding(now[i], result[i]);
        if (status == orvaNoError && !Identical(now[i], result[i]))
            findings.push_back(problem.Name(i) +
                               (isInput    ? " holds its input"
                                : isResult ? " holds its result only up to rounding"
                                           : " holds garbage") +
                               " after status 0");
        if (status != orvaNoError && !isInput && !isResult)
            findings.push_back(problem.Name(i) +
                               (isResult ? " holds its result" : " holds garbage") + after);
    }
}

// The call after a failed one, with no fault: status 0 and the result of the run without faults.
void CheckNextCall(Problem& problem, const Contents& input, const Contents& result,
                   Findings& findings) {
    problem.Load(input);
    const orvaStatus next = problem.Run();
    if (next != orvaNoError) {
        findings.push_back("the next call returned status " + std::to_string(next));
        return;
    }
    const Contents now = problem.Save();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!SameUpToRounding(now[i], result[i]))
            findings.push_back(problem.Name(i) + " is wrong after the next call");
}

// One fault, in a session of its own: the k-th call of the kind fails, and the span - 1 after it.
// Returns the status of the call under the fault.
orvaStatus Trial(Problem& problem, const Contents& input, const CleanRun& clean,
                 orvaCpuCallKind kind, long k, long span, const Held& idle, Findings& findings) {
    problem.Load(input);
    if (orvaInitialize() != orvaNoError) {
        findings.push_back("orvaInitialize failed");
        return orvaNotInitialized;
    }
    const long before = orvaCpuCallCount(kind);
    orvaCpuFailCalls(kind, k, span, 0);
    const orvaStatus status = problem.Run();
    orvaCpuFailCall(kind, 0, 0);
    if (orvaCpuCallCount(kind) - before < k)
        findings.push_back("the call made fewer calls than without the fault");
    CheckOutcome(status, problem, input, clean.result, findings);
    orvaFreeBuffers();
    CheckHeld("after the failing call and orvaFreeBuffers", clean.session, findings);
    CheckNextCall(problem, input, clean.result, findings);
    orvaShutdown();
    CheckHeld("after orvaShutdown", idle, findings);
    return status;
}

// The runs of consecutive calls that fail at each call of the kind: one and, for allocations,
// two, the attempt and the one made once more after idle buffers were freed.
std::vector<long> SpansOf(orvaCpuCallKind kind) {
    return kind == orvaCpuAllocation ? std::vector<long>{1, 2} : std::vector<long>{1};
}

// The faults of a trial, for the log: the kind and how many of its calls fail in a row.
std::string FaultName(orvaCpuCallKind kind, long span) {
    return span == 1 ? KindName(kind) : KindName(kind) + std::string(" x") + std::to_string(span);
}

// One line for the log: the faults injected, the statuses they gave, the trials that failed.
void Summarise(const std::string& name, const std::string& fault, long calls,
               const std::map<int, long>& statuses, const std::vector<long>& failing,
               double seconds) {
    std::ostringstream line;
    line << name << " " << fault << ": " << calls << " faults, status";
    for (const auto& [status, count] : statuses) line << " " << status << " x" << count;
    line << ", " << failing.size() << " failing, " << seconds << " s";
    std::printf("[ sweep    ] %s\n", line.str().c_str());
    if (failing.empty()) return;
    std::ostringstream ks;
    for (long k : failing) ks << " " << k;
    ADD_FAILURE() << failing.size() << " failing trials, k =" << ks.str();
}

class FaultSweep : public ::testing::TestWithParam<std::tuple<Case, orvaCpuCallKind>> {
  protected:
    void SetUp() override {
        ASSERT_EQ(orvaCpuConfigure("1.3"), 0);
        orvaCpuSetChecking(1);
    }
    void TearDown() override {
        for (int kind = 0; kind < orvaCpuCallKinds; ++kind)
            orvaCpuFailCall(static_cast<orvaCpuCallKind>(kind), 0, 0);
        orvaShutdown();
    }
};

// The failing trials are told one by one up to this many, then only by their k.
constexpr int kToldInFull = 8;

TEST_P(FaultSweep, EachCallOfTheKindFailsInTurn) {
    const auto& [row, kind] = GetParam();
    Problem problem = row.make();
    const Contents input = problem.Save();
    const Held idle = HeldNow();
    auto start = std::chrono::steady_clock::now();

    // The first run in the process makes what a process makes once; the second is the reference.
    const CleanRun first = RunWithoutFaults(problem, input);
    const CleanRun clean = RunWithoutFaults(problem, input);
    ASSERT_EQ(clean.status, orvaNoError);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_TRUE(Identical(first.result[i], clean.result[i])) << problem.Name(i);
    ASSERT_EQ(first.calls[kind], clean.calls[kind]) << "the count of calls is not repeatable";
    EXPECT_EQ(clean.session.deviceBytes, idle.deviceBytes);
    EXPECT_EQ(clean.session.hostBytes, idle.hostBytes);
    EXPECT_EQ(clean.session.streams, idle.streams);
    if (clean.calls[kind] == 0) GTEST_SKIP() << row.name << " makes no call of this kind";

    TellTrialsOnCrash();
    for (long span : SpansOf(kind)) {
        const std::string fault = FaultName(kind, span);
        std::map<int, long> statuses;
        std::vector<long> failing;
        for (long k = 1; k <= clean.calls[kind]; ++k) {
            NoteTrial(row.name, fault, k);
            Findings findings;
            ++statuses[Trial(problem, input, clean, kind, k, span, idle, findings)];
            if (findings.empty()) continue;
            failing.push_back(k);
            if (failing.size() > kToldInFull) continue;
            std::ostringstream told;
            for (const std::string& finding : findings) told << "\n  " << finding;
            ADD_FAILURE() << row.name << ", " << fault << " " << k << " of " << clean.calls[kind]
                          << " fails:" << told.str();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        Summarise(row.name, fault, clean.calls[kind], statuses, failing, took.count());
        start = std::chrono::steady_clock::now();
    }
}

// ---- The pair sweep ----------------------------------------------------------------------

constexpr long kPairedLaunches = 6;

// Leaves idle blocks of both single-precision types in the pool: a small factorisation in each.
void LeaveIdleBlocks() {
    Problem both;
    float* A = both.Real("A", Count(70, 40));
    float* tau = both.Real("tau", 40);
    orvaComplexFloat* Z = both.Complex("Z", Count(70, 40));
    orvaComplexFloat* zeta = both.Complex("zeta", 40);
    EXPECT_EQ(orvaSgeqrf(70, 40, A, 70, tau), orvaNoError);
    EXPECT_EQ(orvaCgeqrf(70, 40, Z, 70, zeta), orvaNoError);
}

// A fresh session in which the call has run once beside the idle blocks, the arrays holding
// their input again.
bool StartWarmSession(Problem& problem, const Contents& input) {
    if (orvaInitialize() != orvaNoError) return false;
    LeaveIdleBlocks();
    problem.Load(input);
    EXPECT_EQ(problem.Run(), orvaNoError);
    problem.Load(input);
    return true;
}

// The run without faults in a warm session: its result and the launches and allocations it makes.
struct WarmRun {
    Contents result;
    long launches = 0, allocations = 0;
};

WarmRun RunWarm(Problem& problem, const Contents& input) {
    WarmRun run;
    if (!StartWarmSession(problem, input)) return run;
    const long launches = orvaCpuCallCount(orvaCpuLaunch);
    const long allocations = orvaCpuCallCount(orvaCpuAllocation);
    EXPECT_EQ(problem.Run(), orvaNoError);
    run.launches = orvaCpuCallCount(orvaCpuLaunch) - launches;
    run.allocations = orvaCpuCallCount(orvaCpuAllocation) - allocations;
    run.result = problem.Save();
    orvaShutdown();
    return run;
}

// The launch-th launch and the allocation-th allocation of the call fail in a warm session.
// Returns the status of the call under the faults.
orvaStatus PairTrial(Problem& problem, const Contents& input, const WarmRun& warm, long launch,
                     long allocation, const Held& idle, Findings& findings) {
    if (!StartWarmSession(problem, input)) {
        findings.push_back("orvaInitialize failed");
        return orvaNotInitialized;
    }
    orvaCpuFailCall(orvaCpuLaunch, launch, cudaErrorInvalidConfiguration);
    orvaCpuFailCall(orvaCpuAllocation, allocation, 0);
    const orvaStatus status = problem.Run();
    orvaCpuFailCall(orvaCpuLaunch, 0, 0);
    orvaCpuFailCall(orvaCpuAllocation, 0, 0);
    const Contents now = problem.Save();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (status == orvaNoError && !Identical(now[i], warm.result[i]))
            findings.push_back(problem.Name(i) + " differs from the result after status 0");
        if (status != orvaNoError && !Identical(now[i], input[i]))
            findings.push_back(problem.Name(i) + " lost its input after status " +
                               std::to_string(status));
    }
    CheckNextCall(problem, input, warm.result, findings);
    orvaShutdown();
    CheckHeld("after orvaShutdown", idle, findings);
    return status;
}

class FaultPairs : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_EQ(orvaCpuConfigure("1.3"), 0);
        orvaCpuSetChecking(1);
    }
    void TearDown() override {
        orvaCpuFailCall(orvaCpuLaunch, 0, 0);
        orvaCpuFailCall(orvaCpuAllocation, 0, 0);
        orvaShutdown();
    }
};

TEST_P(FaultPairs, ALaunchAndARecoveredAllocationFailInOneCall) {
    const Case& row = GetParam();
    Problem problem = row.make();
    const Contents input = problem.Save();
    const Held idle = HeldNow();
    const WarmRun warm = RunWarm(problem, input);
    ASSERT_FALSE(warm.result.empty());
    const long launches = std::min(warm.launches, kPairedLaunches);
    const long allocations = warm.allocations;
    if (launches == 0 || allocations == 0) GTEST_SKIP() << row.name << " makes no pair";

    TellTrialsOnCrash();
    std::map<int, long> statuses;
    long failing = 0;
    for (long launch = 1; launch <= launches; ++launch) {
        for (long allocation = 1; allocation <= allocations; ++allocation) {
            const std::string pair = "launch " + std::to_string(launch) + " and allocation";
            NoteTrial(row.name, pair, allocation);
            Findings findings;
            ++statuses[PairTrial(problem, input, warm, launch, allocation, idle, findings)];
            if (findings.empty() || ++failing > kToldInFull) continue;
            std::ostringstream told;
            for (const std::string& finding : findings) told << "\n  " << finding;
            ADD_FAILURE() << row.name << ", " << pair << " " << allocation
                          << " fail:" << told.str();
        }
    }
    std::ostringstream line;
    line << row.name << ": " << launches << " launches x " << allocations << " allocations, status";
    for (const auto& [status, count] : statuses) line << " " << status << " x" << count;
    std::printf("[ pairs    ] %s, %ld failing\n", line.str().c_str(), failing);
    EXPECT_EQ(failing, 0);
}

std::string TestName(const ::testing::TestParamInfo<FaultSweep::ParamType>& info) {
    return std::get<0>(info.param).name + "_" + KindName(std::get<1>(info.param));
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

const auto kKinds =
    ::testing::Values(orvaCpuAllocation, orvaCpuCopy, orvaCpuStream, orvaCpuLaunch, orvaCpuCublas);

INSTANTIATE_TEST_SUITE_P(Lapack, FaultSweep,
                         ::testing::Combine(::testing::ValuesIn(LapackCases()), kKinds), TestName);
INSTANTIATE_TEST_SUITE_P(Blas, FaultSweep,
                         ::testing::Combine(::testing::ValuesIn(BlasCases()), kKinds), TestName);
INSTANTIATE_TEST_SUITE_P(Lapack, FaultPairs, ::testing::ValuesIn(LapackCases()), CaseName);

}  // namespace
}  // namespace faults
