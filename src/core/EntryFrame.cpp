/*
 * Maps failures to statuses and carries an exception out of a destructor, where it cannot be
 * thrown. DeferFailure stores it in the thread's state; RunEntry then collects it by
 * RaiseDeferredFailure if the body succeeded, or MapFailure collects it if something was thrown.
 * Either way the slot is emptied, so a failure does not reach a later call.
 */
#include "core/EntryFrame.h"

#include "core/Status.h"

namespace {

// Ladder clauses in order: the first that catches sets the status, then the error info, then
// the error flag.
orvaStatus Map(const std::exception_ptr& failure) noexcept {
    const auto failed = [](orvaStatus status) {
        MarkThreadError();
        return status;
    };
    const auto failedWithInfo = [&](orvaStatus status, int info) {
        orvaSetErrorInfo(info);
        return failed(status);
    };
    try {
        std::rethrow_exception(failure);
    } catch (const cudalib::CudaMemoryException&) {
        return failed(orvaInsufficientMemory);
    } catch (const std::bad_alloc&) {
        return failed(orvaInsufficientMemory);
    } catch (const cudalib::CudaRuntimeException& e) {
        return failedWithInfo(orvaRuntimeError, static_cast<int>(e.error()));
    } catch (const cudalib::CublasException& e) {
        return failedWithInfo(orvaBlasError, e.status());
    } catch (const cudalib::CusparseException& e) {
        return failedWithInfo(orvaRuntimeError, e.status());
    } catch (const orva::InfoException& e) {
        // The thread's error flag is left alone here, unlike in the other clauses, so this failure
        // does not forbid copying results back.
        orvaSetErrorInfo(e.info());
        return e.status();
    } catch (const orva::FeatNotImplException&) {
        return failed(orvaFeatureNotImplemented);
    } catch (const std::exception&) {
        return failedWithInfo(orvaRuntimeError, -1);
    } catch (...) {
        return failedWithInfo(orvaUnspecifiedError, -1);
    }
}

bool IsInfoException(const std::exception_ptr& failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const orva::InfoException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr TakeDeferredFailure() noexcept {
    ThreadState* state = threadStateTss.get();
    if (!state) return nullptr;
    // The exchange hands over the failure and empties the slot in one step.
    return std::exchange(state->deferred, nullptr);
}

}  // namespace

orvaStatus MapFailure() noexcept {
    std::exception_ptr failure = std::current_exception();
    std::exception_ptr deferred = TakeDeferredFailure();
    // A data error at position 4 yields to a failed copy back, but an exception of another type is
    // kept and the deferred one is dropped.
    if (deferred && IsInfoException(failure)) failure = deferred;
    return Map(failure);
}

void DeferFailure(std::exception_ptr failure) noexcept {
    ThreadState* state = threadStateTss.get();
    // Only the first failure is kept; later ones are dropped until the slot is taken.
    if (state && !state->deferred) state->deferred = std::move(failure);
}

void RaiseDeferredFailure() {
    if (std::exception_ptr deferred = TakeDeferredFailure()) std::rethrow_exception(deferred);
}

namespace entry_detail {

void InvokePreHook(EntryForm form) {
    form == EntryForm::Host ? InvokeHostPreHook() : InvokeDevicePreHook();
}

void InvokePostHook(EntryForm form) {
    form == EntryForm::Host ? InvokeHostPostHook() : InvokeDevicePostHook();
}

}  // namespace entry_detail
